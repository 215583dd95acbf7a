#include "scenes/GameScene.h"

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "goal/GoalPost.h"
#include "match/GameManager.h"
#include "match/MatchSetup.h"
#include "match/ScoreManager.h"
#include "scenes/BallTemplate.h"
#include "scenes/Figures.h"
#include "scenes/controllers/Controllers.h"
#include "scenes/GameLayout.h"
#include "scenes/Goal.h"
#include "scenes/Hud.h"
#include "scenes/KeeperTemplate.h"
#include "scenes/LevelEnvironments.h"
#include "scenes/Obstacles.h"
#include "scenes/OpponentShots.h"
#include "scenes/Pitch.h"
#include "scenes/ProgressScene.h"
#include "scenes/SceneKit.h"
#include "scenes/ShotHint.h"
#include "scenes/Sounds.h"
#include "scenes/Targets.h"
#include "scenes/WindDisplay.h"
#include "shot/PathCreator.h"
#include "shot/SmoothFollow.h"

#include <cmath>
#include <future>
#include <memory>
#include <string>

namespace scenes {
namespace {

using namespace layout;

// The clips of the match. Made while the window opens, they are made one after another on
// that one worker, leaving the window's thread its share of a small machine; made on demand
// (headless, or a match asked for before the worker has finished), each clip gets a thread of
// its own, since the caller waits for the whole set and the music alone is most of the work.
struct SceneSounds {
    explicit SceneSounds(std::launch how) {
        const auto make = [how](sounds::Clip (*synthesise)()) { return std::async(how, synthesise); };
        auto tick = make(sounds::countdownTick), go = make(sounds::goWhistle), music = make(sounds::music),
             goal = make(sounds::goalCheer), hit = make(sounds::hit), win = make(sounds::winFanfare),
             loss = make(sounds::lossSting), kickClip = make(sounds::kick);
        cues = {tick.get(), go.get(), music.get(), goal.get(), hit.get(), win.get(), loss.get()};
        kick = kickClip.get();
    }
    MatchSounds cues;
    sounds::Clip kick;
};

// Synthesised once per run and shared by every load of the scene. The synthesis is a pure
// function of fixed inputs, so where and when it runs never changes a sample.
std::shared_future<std::shared_ptr<const SceneSounds>>& soundsInMaking() {
    static std::shared_future<std::shared_ptr<const SceneSounds>> making;
    return making;
}

// The browser build has no threads: there every clip is made on the calling thread, on demand.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// In the background: one worker making the clips in turn. On demand: the clips side by side.
void startSounds(std::launch how) {
    std::shared_future<std::shared_ptr<const SceneSounds>>& making = soundsInMaking();
    if (making.valid()) return;
    if (!kThreads) how = std::launch::deferred;
    const std::launch perClip =
        !kThreads || how == std::launch::async ? std::launch::deferred : std::launch::async;
    making = std::async(how, [perClip] { return std::make_shared<const SceneSounds>(perClip); }).share();
}

const SceneSounds& sceneSounds() {
    startSounds(std::launch::deferred);
    return *soundsInMaking().get();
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

struct OpponentLook {
    float ballX;
    FigureLook figure;
    Color label, ball;
};

OpponentLook opponentLook(int n) {
    if (n == 0) return {kOpponent0BallX, looks::opponent0Kicker(), Color::hex(0xffc2c2), Color::hex(0xd8282c)};
    return {kOpponent1BallX, looks::opponent1Kicker(), Color::hex(0xfff0b0), Color::hex(0xf2c418)};
}

engine::GameObject& addKicker(engine::Scene& scene, const std::string& name, float x, const FigureLook& look) {
    engine::GameObject& kicker = makeObject(scene, name, nullptr, Vec3(x, 0, kKickerZ[0]));
    buildFigure(kicker, look);
    animateFigure(kicker, controllers::kicker());
    return kicker;
}

// An opponent's object stands on its ball spot; its figure stands behind and left of it.
engine::GameObject& addOpponent(engine::Scene& scene, int n, const OpponentLook& look, MatchSetup& match) {
    engine::GameObject& opponent = makeObject(scene, "AIPlayer" + std::to_string(n), nullptr, Vec3(look.ballX, 0, kKickerZ[0]));
    engine::GameObject& figure = makeChild(opponent, "Figure", kOpponentFigureOffset);
    buildFigure(figure, look.figure);
    match.opponentAnimators[static_cast<size_t>(n)] = &animateFigure(figure, controllers::kicker());
    return opponent;
}

void addKickers(engine::Scene& scene, MatchSetup& match) {
    engine::GameObject& player = addKicker(scene, "Player", kPlayerKickerX, looks::playerKicker());
    engine::GameObject& spot = makeChild(player, "BallPosition", kBallOffset);
    match.player = &player;
    match.playerAnimator = player.getComponent<engine::Animator>();
    match.kickStrikeTime = controllers::kKickStrikeSeconds / controllers::kKickSeconds;
    match.ballSpot = &spot.transform();
    match.nameLabels.emplace_back(&addNameLabel(player, "You", Color::hex(0xbfe0ff)));

    for (int n = 0; n < 2; ++n) {
        const OpponentLook look = opponentLook(n);
        const std::string number = std::to_string(n);
        engine::GameObject& opponent = addOpponent(scene, n, look, match);
        match.opponents[static_cast<size_t>(n)] = &opponent;
        engine::TextMesh& label = addNameLabel(opponent, "AI" + number, look.label);
        // Under the figure or under its ball, whichever is nearer the middle of the view, so the
        // name stays on screen.
        const float underFigure = kOpponentFigureOffset.x;
        const float x = std::abs(look.ballX + underFigure) < std::abs(look.ballX) ? underFigure : 0;
        label.transform().setLocalPosition(label.transform().localPosition() + Vec3(x, 0, kOpponentFigureOffset.z));
        match.nameLabels.emplace_back(&label);
        match.opponentShots[static_cast<size_t>(n)] = buildOpponentShot(scene, n, opponent, look.ball);
    }
}

void addShotCapture(engine::Scene& scene, MatchSetup& match) {
    // At the world origin, so the end marker's local axes are the pitch's own.
    engine::GameObject& root = makeObject(scene, "Parabolaroot", nullptr);

    engine::GameObject& capture = makeObject(scene, "PathCreator", nullptr);
    auto* line = capture.addComponent<engine::LineRenderer>();
    line->width = 0.28f;
    line->color = Color(1, 1, 1, 0.9f);
    auto* path = capture.addComponent<PathCreator>();
    path->_ball = match.ballSpot;
    path->_Player = match.player;
    path->Parabolaroot = &root;
    path->strokeLayers = engine::Layers::DefaultRaycastMask & ~(1u << kBallLayer);
    match.pathCreator = path;
}

void addKeeperSpot(engine::Scene& scene, MatchSetup& match) {
    engine::GameObject& spot = makeObject(scene, "GoalKeeperPosition", nullptr, Vec3(0, 0, kKeeperZ), Vec3(0, 180, 0));
    match.keeperSpot = &spot.transform();
}

void wireButtons(const HudParts& hud, const Match& match) {
    hud.playRestart->onClick = [game = engine::Ref<GameManager>(&match.game)] {
        if (game) game->Restart();
    };
    // After the result comes the progression screen with the match's reward.
    hud.resultRestart->onClick = [] { GameManager::LeaveMatchFor(kProgressSceneName); };
}

void showOnlyCountdown(const HudParts& hud) {
    hud.playPanel->setActive(false);
    hud.resultPanel->setActive(false);
}

// The rounds' views and spots, the templates and the pictures of the match.
void addMatchContent(MatchSetup& match) {
    match.cameraZ.assign(kCameraZ.begin(), kCameraZ.end());
    match.cameraHeight.assign(kCameraHeights.begin(), kCameraHeights.end());
    match.kickerZ.assign(kKickerZ.begin(), kKickerZ.end());
    match.fogEnd.assign(kFogEnd.begin(), kFogEnd.end());
    const SceneSounds& made = sceneSounds();
    match.ball = playerBallTemplate(made.kick);
    for (int n = 0; n < 2; ++n)
        match.opponentShots[static_cast<size_t>(n)].ball = opponentBallTemplate(n, made.kick, opponentLook(n).ball);
    match.keeper = goalkeeperTemplate();
    match.pictures = makeResultPictures();
    match.sounds = made.cues;
}

}  // namespace

void prepareGameSounds() { startSounds(std::launch::async); }

void buildGameScene(engine::Scene& scene) {
    scene.build([&] {
        MatchSetup match;
        setUpRenderSettings(scene);
        scene.physics().ignoreLayerCollision(layout::kBallLayer, layout::kBallLayer);
        scene.physics().ignoreLayerCollision(layout::kBallLayer, layout::kFallenLayer);
        scene.physics().ignoreLayerCollision(layout::kFallenLayer, layout::kFallenLayer);
        scene.physics().ignoreLayerCollision(layout::kKeeperFeetLayer, engine::Layers::IgnoreRaycast);
        // The stroke's surface in the goal mouth is for the stroke's rays only: nothing meets it,
        // so the keeper's limbs never pair with it and the keeper can sit out of the physics step.
        for (int layer = 0; layer < 32; ++layer) scene.physics().ignoreLayerCollision(layout::kDrawOnlyLayer, layer);
        match.camera = addCamera(scene);
        const engine::Ref<engine::MeshRenderer> pitch = buildPitch(scene);
        const GoalParts goal = buildGoal(scene);
        match.goalPost = goal.goalPost;
        match.goalEffects = goal.particles;
        addKickers(scene, match);
        addShotCapture(scene, match);
        addKeeperSpot(scene, match);
        buildObstacles(scene, match.obstacles);
        buildTargets(scene);
        match.levels = &buildLevelEnvironments(scene, pitch);
        addMatchContent(match);
        const HudParts hud = buildHud(scene, match.pictures);
        match.hud = hud;
        match.wind = buildWindDisplay(scene, *hud.playPanel);
        showOnlyCountdown(hud);
        hud.hint->addComponent<ShotHint>()->pathCreator = match.pathCreator;

        wireButtons(hud, wireMatch(scene, match));
    });
}

}  // namespace scenes
