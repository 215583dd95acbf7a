#include "scenes/GameScene.h"

#include "engine/Audio.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "goal/GoalPost.h"
#include "match/AudioManager.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "match/Timer.h"
#include "opponents/AIPlayer.h"
#include "scenes/BallTemplate.h"
#include "scenes/Figures.h"
#include "scenes/GameLayout.h"
#include "scenes/Goal.h"
#include "scenes/Hud.h"
#include "scenes/KeeperTemplate.h"
#include "scenes/LevelEnvironments.h"
#include "scenes/Pitch.h"
#include "scenes/SceneKit.h"
#include "scenes/ShotHint.h"
#include "scenes/Sounds.h"
#include "shot/PathCreator.h"
#include "shot/Player.h"
#include "shot/SmoothFollow.h"

#include <array>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace scenes {
namespace {

using namespace layout;

// Everything the match objects are wired to, gathered while the scene is built.
struct Parts {
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> kicker;
    engine::Ref<engine::Transform> ballPosition;
    std::vector<engine::Ref<engine::TextMesh>> nameLabels;  // player, opponent 0, opponent 1
    std::array<engine::Ref<AIPlayer>, 2> opponents;
    engine::Ref<PathCreator> pathCreator;
    engine::Ref<engine::Transform> keeperSpot;
    engine::Ref<engine::Transform> levels;
    GoalParts goal;
    HudParts hud;
    ResultPictures pictures;
};

struct Clips {
    sounds::Clip tick = sounds::countdownTick();
    sounds::Clip go = sounds::goWhistle();
    sounds::Clip music = sounds::music();
    sounds::Clip goal = sounds::goalCheer();
    sounds::Clip hit = sounds::hit();
    sounds::Clip win = sounds::winFanfare();
    sounds::Clip loss = sounds::lossSting();
    sounds::Clip kick = sounds::kick();
};

// Synthesised once per run and shared by every load of the scene. The synthesis is a pure
// function of fixed inputs, so where and when it runs never changes a sample.
std::shared_future<std::shared_ptr<const Clips>>& clipsInMaking() {
    static std::shared_future<std::shared_ptr<const Clips>> making;
    return making;
}

void startClips(std::launch how) {
    std::shared_future<std::shared_ptr<const Clips>>& making = clipsInMaking();
    if (!making.valid()) making = std::async(how, [] { return std::make_shared<const Clips>(); }).share();
}

const Clips& clips() {
    startClips(std::launch::deferred);
    return *clipsInMaking().get();
}

void setUpRenderSettings(engine::Scene& scene) {
    engine::RenderSettings& rs = scene.renderSettings();
    rs.fog = true;
    rs.fogStartDistance = 20;
    rs.fogEndDistance = kFogEnd[0];
}

engine::Ref<engine::Camera> addCamera(engine::Scene& scene) {
    engine::GameObject& cam = makeObject(scene, "Main Camera", nullptr, Vec3(0, kCameraHeight, kCameraZ[0]),
                                         Vec3(kCameraPitch, 0, 0));
    cam.tag = "MainCamera";
    auto* camera = cam.addComponent<engine::Camera>();
    camera->fieldOfView = kCameraFieldOfView;
    camera->farClip = 400;
    // Its own 10 m behind and 5 m above keep the chase clear of the kicker's head.
    auto* follow = cam.addComponent<SmoothFollow>();
    follow->setEnabled(false);  // only a slow-motion shot turns it on
    return camera;
}

// Each name stands on the grass just behind its kicker, so it shows under the kicker's feet:
// above the head it would cover the goal mouth the player aims at once the rounds bring the
// kickers closer (anything on the pitch nearer than the goal shows below the goal mouth).
engine::TextMesh& addNameLabel(engine::GameObject& kicker, const std::string& name, const Color& colour) {
    engine::GameObject& label = makeChild(kicker, "Txt_Names", kNameLabelOffset);
    auto* text = label.addComponent<engine::TextMesh>();
    text->setText(name);
    text->color = colour;
    text->characterSize = 0.26f;
    return *text;
}

engine::GameObject& addKicker(engine::Scene& scene, const std::string& name, float x, const FigureLook& look) {
    engine::GameObject& kicker = makeObject(scene, name, nullptr, Vec3(x, 0, kKickerZ[0]));
    buildFigure(kicker, look);
    return kicker;
}

void addKickers(engine::Scene& scene, Parts& parts) {
    engine::GameObject& player = addKicker(scene, "Player", kPlayerKickerX, looks::playerKicker());
    engine::GameObject& spot = makeChild(player, "BallPosition", kBallOffset);
    parts.kicker = &player;
    parts.ballPosition = &spot.transform();
    parts.nameLabels.emplace_back(&addNameLabel(player, "You", Color::hex(0xbfe0ff)));

    // The opponents stand beside the player; their shooting arrives with their own classes.
    engine::GameObject& red = addKicker(scene, "AIPlayer0", kOpponent0KickerX, looks::opponent0Kicker());
    parts.opponents[0] = red.addComponent<AIPlayer>();
    parts.nameLabels.emplace_back(&addNameLabel(red, "AI0", Color::hex(0xffc2c2)));
    engine::GameObject& yellow = addKicker(scene, "AIPlayer1", kOpponent1KickerX, looks::opponent1Kicker());
    parts.opponents[1] = yellow.addComponent<AIPlayer>();
    parts.nameLabels.emplace_back(&addNameLabel(yellow, "AI1", Color::hex(0xfff0b0)));
}

void addShotCapture(engine::Scene& scene, Parts& parts) {
    // At the world origin, so the end marker's local axes are the pitch's own.
    engine::GameObject& root = makeObject(scene, "Parabolaroot", nullptr);

    engine::GameObject& capture = makeObject(scene, "PathCreator", nullptr);
    auto* line = capture.addComponent<engine::LineRenderer>();
    line->width = 0.28f;
    line->color = Color(1, 1, 1, 0.9f);
    auto* path = capture.addComponent<PathCreator>();
    path->_ball = parts.ballPosition;
    path->_Player = parts.kicker;
    path->Parabolaroot = &root;
    parts.pathCreator = path;
}

void addKeeperSpot(engine::Scene& scene, Parts& parts) {
    engine::GameObject& spot = makeObject(scene, "GoalKeeperPosition", nullptr, Vec3(0, 0, kKeeperZ), Vec3(0, 180, 0));
    parts.keeperSpot = &spot.transform();
}

engine::AudioSource& addSource(engine::GameObject& parent, const std::string& name, float volume,
                               const sounds::Clip& clip = nullptr, bool loop = false) {
    auto* source = makeChild(parent, name).addComponent<engine::AudioSource>();
    source->setVolume(volume);
    source->clip = clip;
    source->loop = loop;
    return *source;
}

void addAudioManager(engine::Scene& scene, const Clips& clips) {
    engine::GameObject& object = makeObject(scene, "AudioManager", nullptr);
    auto* audio = object.addComponent<AudioManager>();
    audio->AudTarget = &addSource(object, "HitSource", 0.8f);
    audio->AudioTargetHit = clips.hit;
    audio->Sound_Win = clips.win;
    audio->Sound_Loss = clips.loss;
    audio->AudioSrc_Bg = &addSource(object, "MusicSource", 0.45f, clips.music, true);
    audio->AudSrc_Goal = &addSource(object, "GoalSource", 0.9f);
    audio->Audio_Goal = clips.goal;
    audio->Sound_Countdown_src = &addSource(object, "CountdownSource", 1.0f);
    audio->Sound_CountDown321_Clip = clips.tick;
    audio->Sound_CountDownGo_Clip = clips.go;
}

void addPlayerBehaviour(const Parts& parts) {
    auto* player = parts.kicker->addComponent<Player>();
    player->_pathcreator = parts.pathCreator;
    player->setEnabled(false);  // a released stroke turns it on, and with it the kick
    parts.hud.hint->addComponent<ShotHint>()->pathCreator = parts.pathCreator;
}

GameManager& addGameManager(engine::Scene& scene, const Parts& parts, const Clips& clips) {
    auto* gm = makeObject(scene, "GameManager", nullptr).addComponent<GameManager>();
    gm->_pathCreator = parts.pathCreator;
    gm->Panels = {parts.hud.countdownPanel, parts.hud.playPanel, parts.hud.resultPanel};
    gm->Txt_StartTimer = parts.hud.startTimer;
    gm->BallPosition = parts.ballPosition;
    gm->_player = parts.kicker;
    gm->_goalpost = parts.goal.goalPost;
    gm->Template_ball = playerBallTemplate(clips.kick);
    gm->_Level = parts.levels;
    gm->Txt_Level = parts.hud.level;
    gm->Txt_FinalLevel = parts.hud.finalLevel;
    gm->_Particals = parts.goal.particles;
    gm->_MgoalKeepar = goalkeeperTemplate();
    gm->_MgoalPositon = parts.keeperSpot;
    return *gm;
}

ScoreManager& addScoreManager(engine::Scene& scene, const Parts& parts) {
    auto* sm = makeObject(scene, "ScoreManager", nullptr).addComponent<ScoreManager>();
    sm->AI0 = parts.opponents[0];
    sm->AI1 = parts.opponents[1];
    sm->_CameraTransform = &parts.camera->transform();
    sm->CameraLevel.assign(kCameraZ.begin(), kCameraZ.end());
    sm->PlayerLevel.assign(kKickerZ.begin(), kKickerZ.end());
    sm->FogLevel.assign(kFogEnd.begin(), kFogEnd.end());
    sm->Fever_bar = parts.hud.feverBar;
    sm->PlayerProgress = parts.hud.progress;
    sm->PlayerNames = parts.hud.playerNames;
    sm->Txt_Rounds = parts.hud.rounds;
    sm->Txt_Names = parts.nameLabels;
    sm->_mainCam = parts.camera;
    sm->_player = parts.kicker;
    sm->BallPosition = parts.ballPosition;
    sm->MainBG = parts.hud.mainBg;
    sm->CircleBg = parts.hud.circleBg;
    sm->Txt_PlayerName = parts.hud.resultNames;
    sm->Sprite_Bg = parts.pictures.rows;
    sm->Sprite_CircleBG = parts.pictures.badges;
    sm->Win = parts.hud.win;
    sm->Loss = parts.hud.loss;
    return *sm;
}

void addTimer(engine::Scene& scene, const Parts& parts) {
    auto* timer = makeObject(scene, "Timer", nullptr).addComponent<Timer>();
    timer->Txt_Minutes = parts.hud.minutes;
    timer->Txt_Seconds = parts.hud.seconds;
    timer->_timerstart = false;
}

void wireButtons(const Parts& parts, GameManager& gm, ScoreManager& sm) {
    parts.hud.playRestart->onClick = [game = engine::Ref<GameManager>(&gm)] {
        if (game) game->Restart();
    };
    parts.hud.resultRestart->onClick = [score = engine::Ref<ScoreManager>(&sm)] {
        if (score) score->ResetLevel();
    };
}

void showOnlyCountdown(const Parts& parts) {
    parts.hud.playPanel->setActive(false);
    parts.hud.resultPanel->setActive(false);
}

}  // namespace

void prepareGameSounds() { startClips(std::launch::async); }

void buildGameScene(engine::Scene& scene) {
    scene.build([&] {
        Parts parts;
        setUpRenderSettings(scene);
        scene.physics().ignoreLayerCollision(layout::kBallLayer, layout::kBallLayer);
        parts.camera = addCamera(scene);
        const engine::Ref<engine::MeshRenderer> pitch = buildPitch(scene);
        parts.goal = buildGoal(scene);
        addKickers(scene, parts);
        addShotCapture(scene, parts);
        addKeeperSpot(scene, parts);
        parts.levels = &buildLevelEnvironments(scene, pitch);
        parts.pictures = makeResultPictures();
        parts.hud = buildHud(scene, parts.pictures);
        showOnlyCountdown(parts);

        addAudioManager(scene, clips());
        addPlayerBehaviour(parts);
        GameManager& gm = addGameManager(scene, parts, clips());
        ScoreManager& sm = addScoreManager(scene, parts);
        addTimer(scene, parts);
        wireButtons(parts, gm, sm);
    });
}

}  // namespace scenes
