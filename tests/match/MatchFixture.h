// The smallest game scene in which the match flow runs: the match controller, scoreboard and
// sound cues with every reference they use, the player's kicker, the stroke capture with its
// parabola root, the goal trigger, a ball template and a goalkeeper template, three panels,
// ten level environments, three goal effects, the camera and two opponent kickers.
//
// The scene is built in the constructor and nothing has run yet: tests change stored settings
// or fields first, then step frames. Frames have a fixed length of 1/60 s of real time.
#pragma once

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "goal/GoalKeeper.h"
#include "goal/GoalPost.h"
#include "match/AudioManager.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "match/Timer.h"
#include "opponents/AIPlayer.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/PathCreator.h"
#include "shot/Player.h"

#include <memory>
#include <string>
#include <vector>

namespace matchtest {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kTemplateBallSpeed = 10;
inline constexpr int kEnvironments = 10;

// Counts how often its object was switched on, to see the goal effects restart.
class EnableCounter : public engine::Behaviour {
public:
    int enables = 0;
    void onEnable() override { ++enables; }
};

inline std::shared_ptr<const engine::AudioClip> makeClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = 8000;
    clip->samples.assign(static_cast<size_t>(seconds * 8000), 0.25f);
    return clip;
}

inline std::shared_ptr<const engine::Picture> makePicture(const std::string& name) {
    auto picture = std::make_shared<engine::Picture>();
    picture->name = name;
    picture->width = picture->height = 1;
    picture->rgba = {255, 255, 255, 255};
    return picture;
}

struct MatchOptions {
    std::string settingsPath;  // empty: settings in memory only
    uint64_t seed = 7;
};

class MatchFixture {
public:
    engine::Engine eng;
    engine::Scene* scene = nullptr;

    GameManager* game = nullptr;
    ScoreManager* score = nullptr;
    AudioManager* audio = nullptr;
    Timer* timer = nullptr;

    engine::GameObject* kicker = nullptr;
    Player* player = nullptr;
    PathCreator* path = nullptr;
    GoalPost* goalpost = nullptr;
    AIPlayer* ai0 = nullptr;
    AIPlayer* ai1 = nullptr;
    engine::Transform* camera = nullptr;
    engine::Transform* ballSpot = nullptr;
    engine::Transform* keeperSpot = nullptr;

    engine::GameObject* countdownPanel = nullptr;
    engine::GameObject* playPanel = nullptr;
    engine::GameObject* resultPanel = nullptr;
    std::vector<engine::GameObject*> environments;
    std::vector<engine::GameObject*> effects;
    std::vector<EnableCounter*> effectEnables;

    engine::AudioSource* hitSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* goalSource = nullptr;
    engine::AudioSource* countdownSource = nullptr;
    std::shared_ptr<const engine::AudioClip> music, tick, go, goalCue, hit, win, loss;

    std::vector<std::shared_ptr<const engine::Picture>> rowPictures, badgePictures;

    const std::vector<float> cameraZ{-8, -6, -4, -2, 0, 2};
    const std::vector<float> kickerZ{-5, -3, -1, 1, 3, 5};
    const std::vector<float> fogEnd{60, 55, 50, 45, 40, 35};

    explicit MatchFixture(const MatchOptions& options = {}) {
        if (options.settingsPath.empty())
            engine::Settings::openInMemory();
        else
            engine::Settings::open(options.settingsPath);
        engine::Random::seed(options.seed);
        scene = &eng.loadEmptyScene("MatchTest");
        scene->build([&] { build(); });
    }

    void frame() { eng.frame(kFrame); }
    void frames(int n) { eng.frames(n, kFrame); }
    // Runs frames for `seconds` of game time (at least one frame).
    void run(float seconds) {
        const double end = engine::Time::timeAsDouble() + seconds;
        do frame();
        while (engine::Time::timeAsDouble() + 1e-6 < end);
    }

    int countNamed(const std::string& name) const {
        int n = 0;
        for (const auto& o : scene->objects())
            if (o->name == name && !o->isDestroying()) ++n;
        return n;
    }
    std::vector<engine::GameObject*> named(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (const auto& o : scene->objects())
            if (o->name == name && !o->isDestroying()) out.push_back(o.get());
        return out;
    }

    std::vector<engine::UIText*> playerNames, resultNames;
    std::vector<engine::UIImage*> progress, rowBackgrounds, rowBadges;
    std::vector<engine::TextMesh*> worldNames;
    engine::UIText* startText = nullptr;
    engine::UIText* levelText = nullptr;
    engine::UIText* finalLevelText = nullptr;
    engine::UIText* roundsText = nullptr;
    engine::UIText* minutesText = nullptr;
    engine::UIText* secondsText = nullptr;
    engine::UIImage* feverBar = nullptr;
    engine::GameObject* winBanner = nullptr;
    engine::GameObject* lossBanner = nullptr;

private:
    engine::GameObject* make(const std::string& name, engine::Transform* parent = nullptr) {
        return scene->createObject(name, parent);
    }
    template <class T>
    T* ui(const std::string& name) {
        return make(name)->addComponent<T>();
    }
    engine::AudioSource* source(const std::string& name) { return make(name)->addComponent<engine::AudioSource>(); }

    void build() {
        buildAudio();
        buildPitch();
        buildUi();
        buildMatchController();
        buildScoreboard();
        timer = make("Timer")->addComponent<Timer>();
        timer->Txt_Minutes = minutesText = ui<engine::UIText>("Txt_Minutes");
        timer->Txt_Seconds = secondsText = ui<engine::UIText>("Txt_Seconds");
    }

    void buildAudio() {
        music = makeClip("Music", 30);
        tick = makeClip("Tick", 3);
        go = makeClip("Go", 3);
        goalCue = makeClip("Goal", 1);
        hit = makeClip("Hit", 1);
        win = makeClip("Win", 5);
        loss = makeClip("Loss", 5);
        audio = make("AudioManager")->addComponent<AudioManager>();
        audio->AudTarget = hitSource = source("AudTarget");
        audio->AudioTargetHit = hit;
        audio->Sound_Win = win;
        audio->Sound_Loss = loss;
        audio->AudioSrc_Bg = musicSource = source("AudioSrc_Bg");
        musicSource->clip = music;
        musicSource->loop = true;
        audio->AudSrc_Goal = goalSource = source("AudSrc_Goal");
        audio->Audio_Goal = goalCue;
        audio->Sound_Countdown_src = countdownSource = source("Sound_Countdown_src");
        audio->Sound_CountDown321_Clip = tick;
        audio->Sound_CountDownGo_Clip = go;
    }

    void buildPitch() {
        engine::GameObject* cam = make("Main Camera");
        cam->tag = "MainCamera";
        cam->addComponent<engine::Camera>();
        camera = &cam->transform();
        camera->setPosition(engine::Vec3(0.5f, 3.5f, cameraZ[0]));

        ballSpot = &make("BallPosition")->transform();
        ballSpot->setPosition(engine::Vec3(0, 0.11f, kickerZ[0] + 1));
        keeperSpot = &make("GoalKeeperPosition")->transform();
        keeperSpot->setPosition(engine::Vec3(0, 0, 12));

        engine::GameObject* stroke = make("PathCreator");
        stroke->addComponent<engine::LineRenderer>();
        engine::GameObject* root = make("ParabolaRoot", &stroke->transform());
        path = stroke->addComponent<PathCreator>();
        path->Parabolaroot = root;
        // The flight markers of a drawn shot: from the ball over the wall into the goal.
        const engine::Vec3 markers[] = {{0, 0.2f, kickerZ[0] + 1}, {0, 2, 4}, {0, 1, 12}};
        for (int i = 0; i < 3; ++i) make(std::to_string(i), &root->transform())->transform().setPosition(markers[i]);
        path->_ball = ballSpot;

        kicker = make("Player");
        kicker->transform().setPosition(engine::Vec3(-0.6f, 0, kickerZ[0]));
        player = kicker->addComponent<Player>();
        player->setEnabled(false);  // the release of a stroke enables it
        player->_pathcreator = path;
        path->_Player = kicker;

        engine::GameObject* goal = make("GoalPost");
        engine::GameObject* splash = make("GoalPostEffect", &goal->transform());
        goalpost = goal->addComponent<GoalPost>();
        goalpost->GoalPostEffect = splash;

        ai0 = make("AI0")->addComponent<AIPlayer>();
        ai1 = make("AI1")->addComponent<AIPlayer>();
    }

    void buildUi() {
        make("Canvas")->addComponent<engine::Canvas>();
        countdownPanel = make("CountdownPanel");
        playPanel = make("PlayPanel");
        resultPanel = make("ResultPanel");
        startText = ui<engine::UIText>("Txt_StartTimer");
        levelText = ui<engine::UIText>("Txt_Level");
        finalLevelText = ui<engine::UIText>("Txt_FinalLevel");
        roundsText = ui<engine::UIText>("Txt_Rounds");
        feverBar = ui<engine::UIImage>("Fever_bar");
        for (int i = 0; i < 4; ++i) playerNames.push_back(ui<engine::UIText>("PlayerName" + std::to_string(i)));
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i);
            progress.push_back(ui<engine::UIImage>("PlayerProgress" + n));
            rowBackgrounds.push_back(ui<engine::UIImage>("MainBG" + n));
            rowBadges.push_back(ui<engine::UIImage>("CircleBg" + n));
            resultNames.push_back(ui<engine::UIText>("Txt_PlayerName" + n));
            worldNames.push_back(make("NameLabel" + n)->addComponent<engine::TextMesh>());
            rowPictures.push_back(makePicture("RowBg" + n));
            badgePictures.push_back(makePicture("Badge" + n));
        }
        winBanner = make("Win");
        lossBanner = make("Loss");
    }

    void buildMatchController() {
        game = make("GameManager")->addComponent<GameManager>();
        game->_pathCreator = path;
        game->Panels = {countdownPanel, playPanel, resultPanel};
        game->Txt_StartTimer = startText;
        game->BallPosition = ballSpot;
        game->_player = kicker;
        game->_goalpost = goalpost;
        game->Template_ball = ballTemplate();
        engine::GameObject* levels = make("Levels");
        for (int i = 0; i < kEnvironments; ++i) environments.push_back(make("Level" + std::to_string(i), &levels->transform()));
        game->_Level = &levels->transform();
        game->Txt_Level = levelText;
        game->Txt_FinalLevel = finalLevelText;
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* effect = make("GoalParticles" + std::to_string(i));
            effect->setActive(false);
            effectEnables.push_back(effect->addComponent<EnableCounter>());
            effects.push_back(effect);
            game->_Particals.emplace_back(effect);
        }
        game->_MgoalKeepar = engine::Template{"GoalKeeper", [](engine::GameObject& root) {
                                                  root.addComponent<GoalKeeper>();
                                              }};
        game->_MgoalPositon = keeperSpot;
    }

    static engine::Template ballTemplate() {
        return engine::Template{"Football", [](engine::GameObject& root) {
                                    root.tag = "Ball";
                                    engine::GameObject* effect = root.scene().createObject("FeverEffect", &root.transform());
                                    effect->setActive(false);
                                    auto* body = root.addComponent<engine::Rigidbody>();
                                    body->setUseGravity(false);
                                    root.addComponent<engine::SphereCollider>()->setRadius(0.11f);
                                    auto* force = root.addComponent<ForceToBall>();
                                    force->BallSpeed = kTemplateBallSpeed;
                                    force->_effect = effect;
                                    auto* flight = root.addComponent<ParabolaController_Demo>();
                                    flight->setEnabled(false);  // the kick starts the flight
                                    flight->_force = force;
                                }};
    }

    void buildScoreboard() {
        score = make("ScoreManager")->addComponent<ScoreManager>();
        score->AI0 = ai0;
        score->AI1 = ai1;
        score->_CameraTransform = camera;
        score->CameraLevel = cameraZ;
        score->PlayerLevel = kickerZ;
        score->FogLevel = fogEnd;
        score->Fever_bar = feverBar;
        for (auto* p : progress) score->PlayerProgress.emplace_back(p);
        for (auto* t : playerNames) score->PlayerNames.emplace_back(t);
        score->Txt_Rounds = roundsText;
        for (auto* t : worldNames) score->Txt_Names.emplace_back(t);
        score->_mainCam = camera->gameObject().getComponent<engine::Camera>();
        score->_player = kicker;
        score->BallPosition = ballSpot;
        for (auto* i : rowBackgrounds) score->MainBG.emplace_back(i);
        for (auto* i : rowBadges) score->CircleBg.emplace_back(i);
        for (auto* t : resultNames) score->Txt_PlayerName.emplace_back(t);
        score->Sprite_Bg = rowPictures;
        score->Sprite_CircleBG = badgePictures;
        score->Win = winBanner;
        score->Loss = lossBanner;
    }
};

}  // namespace matchtest
