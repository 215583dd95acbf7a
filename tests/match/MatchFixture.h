// The smallest game scene in which the match flow runs: the player's kicker, the stroke capture
// with its parabola root, the goal trigger, a ball template and a goalkeeper template, plain
// HUD elements, ten level environments, three goal effects, the camera and two opponent
// kickers, wired to the match as the game scene is (wireMatch).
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
#include "match/MatchSetup.h"
#include "match/MatchStage.h"
#include "match/ScoreManager.h"
#include "match/Timer.h"
#include "opponents/AIForceToBall.h"
#include "opponents/AIManager.h"
#include "opponents/AIPlayer.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/PathCreator.h"
#include "shot/Player.h"
#include "shot/SetBallPath.h"

#include <memory>
#include <string>
#include <vector>

namespace matchtest {

inline constexpr float kFrame = 1.0f / 60.0f;
// Given to the player's ball and to the opponents' balls, so tests can work out the speed of a
// spawned ball from it.
inline constexpr float kTemplateBallSpeed = 10;
// The environments are numbered 0 to 9; a stored level of 10 or -1 matches none of them.
inline constexpr int kEnvironments = 10;

// Counts how often its object was switched on, to see the goal effects restart.
class EnableCounter : public engine::Behaviour {
public:
    int enables = 0;
    // Called again when an object is switched off and on, which activeSelf() alone would not
    // reveal.
    void onEnable() override { ++enables; }
};

struct MatchOptions {
    std::string settingsPath;  // empty: settings in memory only
    // A fixed seed makes the random choices the same in every run; a test that needs other choices
    // passes its own.
    uint64_t seed = 7;
    bool opponentsShoot = false;  // give both opponents a ball spot, a path and a ball
};

class MatchFixture {
public:
    engine::Engine eng;
    // The engine owns the scene, and the pointers below only borrow from it. Once a reload has
    // replaced this scene they no longer point to live objects, so a test that restarts the match
    // must go through eng.scene() instead.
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
    AIManager* ai = nullptr;
    engine::GameObject* opponents[2] = {nullptr, nullptr};
    // With shooting opponents: each one's ball spot, flight points and path setter.
    engine::Transform* opponentSpots[2] = {nullptr, nullptr};
    // The first index is the opponent and the second the point along the flight. All stay null
    // unless opponentsShoot is set.
    engine::Transform* opponentPoints[2][3] = {};
    SetBallPath* pathSetters[2] = {nullptr, nullptr};
    engine::Transform* camera = nullptr;
    engine::Transform* ballSpot = nullptr;
    engine::Transform* keeperSpot = nullptr;

    engine::GameObject* countdownPanel = nullptr;
    engine::GameObject* playPanel = nullptr;
    engine::GameObject* resultPanel = nullptr;
    std::vector<engine::GameObject*> environments;
    std::vector<engine::GameObject*> effects;
    // effectEnables[i] counts for effects[i]; both lists are filled in the same loop.
    std::vector<EnableCounter*> effectEnables;

    engine::AudioSource* hitSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    engine::AudioSource* goalSource = nullptr;
    engine::AudioSource* countdownSource = nullptr;
    // Kept so that a test can play a known clip on any source.
    std::shared_ptr<const engine::AudioClip> goalCue;

    std::vector<std::shared_ptr<const engine::Picture>> rowPictures, badgePictures;

    // The camera, kicker and fog lists run in step, one entry for each position. The kicker stands
    // 3 ahead of the camera at every index: -8 and -5 at the first, 2 and 5 at the last. They have
    // their values before the constructor body runs, which build() relies on.
    const std::vector<float> cameraZ{-8, -6, -4, -2, 0, 2};
    const std::vector<float> kickerZ{-5, -3, -1, 1, 3, 5};
    const std::vector<float> fogEnd{60, 55, 50, 45, 40, 35};

    explicit MatchFixture(const MatchOptions& options = {}) {
        // The settings are opened and the random numbers seeded before the scene is built, so
        // nothing left by an earlier test can reach this match.
        if (options.settingsPath.empty())
            engine::Settings::openInMemory();
        else
            engine::Settings::open(options.settingsPath);
        engine::Random::seed(options.seed);
        scene = &eng.loadEmptyScene("MatchTest");
        // The lambda refers to options, which may be a temporary, so it must not be kept beyond
        // this constructor.
        scene->build([&] { build(options); });
    }

    void frame() { eng.frame(kFrame); }
    void frames(int n) { eng.frames(n, kFrame); }
    // Runs frames for `seconds` of game time (at least one frame).
    void run(float seconds) {
        const double end = engine::Time::timeAsDouble() + seconds;
        // Sums of 1/60 s can end a hair below the target, and without the 1e-6 an extra frame
        // would run. run(0.1f) takes 6 frames at normal speed and 12 at a time scale of 0.5,
        // because the end is measured in game time.
        do frame();
        while (engine::Time::timeAsDouble() + 1e-6 < end);
    }

    // Objects already marked for destruction can still be in the scene's list, so they are
    // skipped.
    int countNamed(const std::string& name) const {
        int n = 0;
        for (const auto& o : scene->objects())
            if (o->name == name && !o->isDestroying()) ++n;
        return n;
    }
    // Applies the same filter as countNamed and keeps the order of the scene, which tests use to
    // tell an old ball or keeper from a new one. The pointers are borrowed.
    std::vector<engine::GameObject*> named(const std::string& name) const {
        std::vector<engine::GameObject*> out;
        for (const auto& o : scene->objects())
            if (o->name == name && !o->isDestroying()) out.push_back(o.get());
        return out;
    }

    // The lists and pointers from here on are for looking at what the match shows. keep() fills
    // them from the same HUD that the match was wired to, except worldNames, which buildPitch()
    // fills.
    std::vector<engine::Ref<engine::UIText>> playerNames, resultNames, resultScores;
    std::vector<engine::Ref<engine::UIImage>> progress, rowBackgrounds, rowBadges;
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
    // Without a parent the object stands at the top level of the scene.
    engine::GameObject* make(const std::string& name, engine::Transform* parent = nullptr) {
        return scene->createObject(name, parent);
    }

    void build(const MatchOptions& options) {
        MatchSetup setup;
        // Has to come first: it creates the opponents, whose positions opponentShot() reads, and
        // the spots and objects that the wiring needs.
        buildPitch(setup);
        if (options.opponentsShoot)
            for (int n = 0; n < 2; ++n) setup.opponentShots[static_cast<size_t>(n)] = opponentShot(n);
        setup.hud = plainHud(*scene);
        setup.pictures = plainPictures();
        setup.sounds = plainSounds();
        setup.levels = &plainLevels(*scene, kEnvironments);
        setup.cameraZ = cameraZ;
        setup.kickerZ = kickerZ;
        setup.fogEnd = fogEnd;
        setup.ball = ballTemplate();
        setup.keeper = engine::Template{"GoalKeeper", [](engine::GameObject& root) { root.addComponent<GoalKeeper>(); }};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* effect = make("GoalParticles" + std::to_string(i));
            // Switched off before the counter is added, so the counter starts on an object that is
            // off.
            effect->setActive(false);
            effectEnables.push_back(effect->addComponent<EnableCounter>());
            effects.push_back(effect);
            setup.goalEffects.emplace_back(effect);
        }
        const Match match = wireMatch(*scene, setup);
        // Comes after the wiring, because the kicker and the opponents get their Player and
        // AIPlayer there and not in buildPitch().
        keep(setup, match);
    }

    void buildPitch(MatchSetup& setup) {
        engine::GameObject* cam = make("Main Camera");
        cam->tag = "MainCamera";
        setup.camera = cam->addComponent<engine::Camera>();
        camera = &cam->transform();
        camera->setPosition(engine::Vec3(0.5f, 3.5f, cameraZ[0]));

        ballSpot = &make("BallPosition")->transform();
        // One unit in front of the kicker's first position, at z -4. The height of 0.11 equals the
        // ball's radius, so the ball just touches the ground at 0.
        ballSpot->setPosition(engine::Vec3(0, 0.11f, kickerZ[0] + 1));
        setup.ballSpot = ballSpot;
        keeperSpot = &make("GoalKeeperPosition")->transform();
        // At the same depth as the last flight marker, so a drawn shot ends where the keeper
        // stands.
        keeperSpot->setPosition(engine::Vec3(0, 0, 12));
        setup.keeperSpot = keeperSpot;

        engine::GameObject* stroke = make("PathCreator");
        stroke->addComponent<engine::LineRenderer>();
        engine::GameObject* root = make("ParabolaRoot", &stroke->transform());
        path = stroke->addComponent<PathCreator>();
        path->Parabolaroot = root;
        // The flight markers of a drawn shot: from the ball over the wall into the goal.
        const engine::Vec3 markers[] = {{0, 0.2f, kickerZ[0] + 1}, {0, 2, 4}, {0, 1, 12}};
        // The markers are children of the parabola root, named "0" to "2" in flight order. Their
        // depths are -4, 4 and 12, so the middle one is halfway.
        for (int i = 0; i < 3; ++i) make(std::to_string(i), &root->transform())->transform().setPosition(markers[i]);
        // This is the spot and not a ball, as no ball exists until the match spawns one.
        path->_ball = ballSpot;
        setup.pathCreator = path;

        kicker = make("Player");
        // Slightly to the left of the ball spot and one unit behind it.
        kicker->transform().setPosition(engine::Vec3(-0.6f, 0, kickerZ[0]));
        path->_Player = kicker;
        setup.player = kicker;

        engine::GameObject* goal = make("GoalPost");
        engine::GameObject* splash = make("GoalPostEffect", &goal->transform());
        goalpost = goal->addComponent<GoalPost>();
        goalpost->GoalPostEffect = splash;
        setup.goalPost = goalpost;

        for (int n = 0; n < 2; ++n) {
            opponents[n] = make("AI" + std::to_string(n));
            // One opponent on each side, level with the kicker.
            opponents[n]->transform().setPosition(engine::Vec3(n == 0 ? -3.0f : 3.0f, 0, kickerZ[0]));
            setup.opponents[static_cast<size_t>(n)] = opponents[n];
        }
        for (int i = 0; i < 3; ++i) {
            worldNames.push_back(make("NameLabel" + std::to_string(i))->addComponent<engine::TextMesh>());
            setup.nameLabels.emplace_back(worldNames.back());
        }
    }

    // The fixture's own handles on what the match was wired to.
    void keep(const MatchSetup& setup, const Match& match) {
        // The match hands out references, so these addresses stay good after the local Match
        // object has gone.
        game = &match.game;
        score = &match.score;
        audio = &match.audio;
        timer = &match.timer;
        player = kicker->getComponent<Player>();
        ai0 = opponents[0]->getComponent<AIPlayer>();
        ai1 = opponents[1]->getComponent<AIPlayer>();
        ai = &match.opponents;
        // Taken from the audio manager's own fields, so tests listen to the very sources that the
        // manager plays on.
        hitSource = audio->AudTarget.get();
        musicSource = audio->AudioSrc_Bg.get();
        goalSource = audio->AudSrc_Goal.get();
        countdownSource = audio->Sound_Countdown_src.get();
        goalCue = setup.sounds.goal;
        rowPictures = setup.pictures.rows;
        badgePictures = setup.pictures.badges;

        const MatchHud& hud = setup.hud;
        countdownPanel = hud.countdownPanel.get();
        playPanel = hud.playPanel.get();
        resultPanel = hud.resultPanel.get();
        startText = hud.startTimer.get();
        levelText = hud.level.get();
        finalLevelText = hud.finalLevel.get();
        roundsText = hud.rounds.get();
        minutesText = hud.minutes.get();
        secondsText = hud.seconds.get();
        feverBar = hud.feverBar.get();
        winBanner = hud.win.get();
        lossBanner = hud.loss.get();
        playerNames = hud.playerNames;
        resultNames = hud.resultNames;
        resultScores = hud.resultScores;
        progress = hud.progress;
        rowBackgrounds = hud.mainBg;
        rowBadges = hud.circleBg;
        // Follows the order of the children, so the index in environments is the level number.
        for (int i = 0; i < setup.levels->childCount(); ++i) environments.push_back(&setup.levels->child(i)->gameObject());
    }

    // Opponent n's ball rests at its feet; its flight points run from there over the wall into
    // the goal (the path setter moves the last two sideways and the last one up or down).
    OpponentShot opponentShot(int n) {
        // Needs the opponent in place already. The flight starts at its own x, -3 or 3, and by
        // default ends in the middle of the goal.
        const float x = opponents[n]->transform().position().x;
        opponentSpots[n] = &make("AiBallPosition" + std::to_string(n))->transform();
        opponentSpots[n]->setPosition(engine::Vec3(x, 0.11f, kickerZ[0]));
        engine::GameObject* root = make("AIParabolaroot" + std::to_string(n));
        const engine::Vec3 points[] = {{x, 0.11f, kickerZ[0]}, {0, 2, 4}, {0, 1, 12}};
        for (int i = 0; i < 3; ++i) {
            // The path setter below gets these same objects, so moving them bends the flight that
            // hangs under this root.
            opponentPoints[n][i] = &make(std::to_string(i), &root->transform())->transform();
            opponentPoints[n][i]->setPosition(points[i]);
        }
        pathSetters[n] = make("SetBallPath" + std::to_string(n))->addComponent<SetBallPath>();
        pathSetters[n]->F_Point = opponentPoints[n][0];
        pathSetters[n]->M_Point = opponentPoints[n][1];
        pathSetters[n]->L_Point = opponentPoints[n][2];
        OpponentShot shot;
        shot.ballSpot = opponentSpots[n];
        shot.parabolaRoot = root;
        shot.pathSetter = pathSetters[n];
        shot.ball = opponentBallTemplate(n);
        return shot;
    }

    static engine::Template opponentBallTemplate(int n) {
        // Each opponent's ball has its own name, so tests can tell the two apart. The lambda
        // captures nothing and does not depend on the fixture staying alive.
        return engine::Template{n == 0 ? "AIFootball0" : "AIFootball1", [](engine::GameObject& root) {
                                    root.tag = "Ball";
                                    // Gravity is off because the parabola controller moves the
                                    // ball along its flight.
                                    root.addComponent<engine::Rigidbody>()->setUseGravity(false);
                                    root.addComponent<engine::SphereCollider>()->setRadius(0.11f);
                                    auto* force = root.addComponent<AIForceToBall>();
                                    force->BallSpeed = kTemplateBallSpeed;
                                    auto* flight = root.addComponent<ParabolaController_Demo>();
                                    flight->setEnabled(false);
                                    // An opponent's flight is tied to _AIForce and marked with
                                    // isAI, where the player's ball below sets _force instead.
                                    flight->_AIForce = force;
                                    flight->isAI = true;
                                }};
    }

    static engine::Template ballTemplate() {
        // Tests look for the spawned ball as "Playerball", so the name given here is not the one
        // it has in play.
        return engine::Template{"Football", [](engine::GameObject& root) {
                                    root.tag = "Ball";
                                    // Made in the scene of the ball itself, so every ball built
                                    // from the template gets an effect of its own as a child. It
                                    // starts switched off.
                                    engine::GameObject* effect = root.scene().createObject("FeverEffect", &root.transform());
                                    effect->setActive(false);
                                    auto* body = root.addComponent<engine::Rigidbody>();
                                    body->setUseGravity(false);
                                    root.addComponent<engine::SphereCollider>()->setRadius(0.11f);
                                    auto* force = root.addComponent<ForceToBall>();
                                    force->BallSpeed = kTemplateBallSpeed;
                                    // The ball's script finds its effect only through this field;
                                    // tests read it to see whether the effect was kept.
                                    force->_effect = effect;
                                    auto* flight = root.addComponent<ParabolaController_Demo>();
                                    flight->setEnabled(false);  // the kick starts the flight
                                    flight->_force = force;
                                }};
    }
};

}  // namespace matchtest
