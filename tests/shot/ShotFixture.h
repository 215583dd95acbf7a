// The smallest game scene in which the player can shoot.
//
// A camera (tagged "MainCamera", with a disabled SmoothFollow) looks down the pitch from
// behind the ball spot; the ground is a box tagged "DrawSurface" with its top at y = 0; an
// upright trigger wall at z = kWallZ gives strokes their height; the goal trigger stands at
// z = kGoalZ. The match controller, scoreboard and sound cues carry every field they read,
// and the ball template carries what the real ball does (rigid body without gravity, sphere,
// trail, audio source, particle-physics markers, sweep, flight, ForceToBall, fever effect,
// floating score text). Tests step frames of 1/60 s, feed the pointer through Input and
// observe the scene.
#pragma once

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Log.h"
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
#include "shot/DontGoThroughThings.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/PathCreator.h"
#include "shot/Player.h"
#include "shot/SmoothFollow.h"

#include <memory>
#include <string>
#include <vector>

namespace shotfx {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr float kWallZ = 12;
inline constexpr float kGoalZ = 20;
inline constexpr float kBallRadius = 0.25f;

struct Options {
    Vec3 ballSpot{0, 0.25f, 0};
    float ballSpeed = 10;
    Vec3 goalSize{8, 4, 1};  // the goal trigger, centred on x = 0 at z = kGoalZ, standing on the ground
    bool drawWall = true;    // without it, strokes reach the ground and the goal's front face
};

class ShotFixture {
public:
    explicit ShotFixture(Options o = {}) : options(o) {
        engine::Settings::openInMemory();
        engine::Random::seed(7);
        scene = &eng.loadEmptyScene("2");
        // As a scene load does: the hooks run once everything is wired, and behaviours that
        // start disabled (the follow camera, the kicker) never see an enable.
        scene->build([&] {
            buildField();
            buildCamera();
            buildKickerAndStroke();
            buildTemplates();
            wireManagers();
        });
    }

    // ---- stepping ----
    void frames(int n) { eng.frames(n, kFrame); }
    bool runUntil(const std::function<bool()>& done, float maxSeconds) { return eng.runUntil(done, maxSeconds, kFrame); }
    // Past the countdown with the first ball on its spot.
    void startMatch() {
        runUntil([&] { return gm->isGameStart && gm->Ball; }, 5);
    }

    // ---- the pointer ----
    Vec2 screenOf(const Vec3& world) const {
        const Vec3 s = camera->worldToScreenPoint(world);
        return Vec2(s.x, s.y);
    }
    void press(const Vec3& world) {
        engine::Input::setPointer(screenOf(world));
        engine::Input::pushButton("Fire1", true);
        frames(1);
    }
    void drag(const Vec3& world) {
        engine::Input::setPointer(screenOf(world));
        frames(1);
    }
    void release() {
        engine::Input::pushButton("Fire1", false);
        frames(1);
    }
    void stroke(const std::vector<Vec3>& worldPoints) {
        press(worldPoints.front());
        for (size_t i = 1; i < worldPoints.size(); ++i) drag(worldPoints[i]);
        release();
    }

    // ---- flights without a stroke: markers placed directly, then the kick ----
    void placeMarkers(const std::vector<Vec3>& positions) {
        for (size_t i = 0; i < positions.size(); ++i) {
            GameObject* m = scene->createObject(std::to_string(i), &parabolaRoot->transform());
            m->transform().setPosition(positions[i]);
        }
    }
    void kick() { player->setEnabled(true); }

    // ---- the current ball ----
    GameObject* ball() const { return gm->Ball.get(); }
    ForceToBall* force() const { return ball() ? ball()->getComponent<ForceToBall>() : nullptr; }
    ParabolaController_Demo* flight() const { return ball() ? ball()->getComponent<ParabolaController_Demo>() : nullptr; }
    engine::Rigidbody* body() const { return ball() ? ball()->getComponent<engine::Rigidbody>() : nullptr; }

    std::vector<GameObject*> objectsNamed(const std::string& name) const {
        std::vector<GameObject*> out;
        for (const auto& o : scene->objects())
            if (o->name == name && !o->isDestroying()) out.push_back(o.get());
        return out;
    }

    Options options;
    engine::Engine eng;
    engine::Scene* scene = nullptr;

    GameManager* gm = nullptr;
    ScoreManager* sm = nullptr;
    AudioManager* am = nullptr;
    engine::Camera* camera = nullptr;
    SmoothFollow* follow = nullptr;
    GameObject* ground = nullptr;
    GameObject* wall = nullptr;
    GoalPost* goalPost = nullptr;
    GameObject* goalEffect = nullptr;
    GameObject* kicker = nullptr;
    Player* player = nullptr;
    PathCreator* path = nullptr;
    engine::LineRenderer* line = nullptr;
    GameObject* parabolaRoot = nullptr;
    GameObject* ballSpot = nullptr;
    engine::UIText* roundsText = nullptr;
    std::vector<GameObject*> particles;
    engine::Template ballTemplate;
    engine::Template scoreTemplate;
    engine::Template keeperTemplate;

private:
    void buildField() {
        ground = scene->createObject("Ground");
        ground->tag = "DrawSurface";
        auto* box = ground->addComponent<engine::BoxCollider>();
        box->setSize(Vec3(60, 1, 80));
        box->setCenter(Vec3(0, -0.5f, 10));

        if (options.drawWall) buildWall();
        buildGoal();
    }

    void buildWall() {
        wall = scene->createObject("DrawWall");
        auto* wallBox = wall->addComponent<engine::BoxCollider>();
        wallBox->setSize(Vec3(12, 8, 0.1f));
        wallBox->setCenter(Vec3(0, 4, kWallZ + 0.05f));  // its face, where strokes land, at kWallZ
        wallBox->setTrigger(true);
    }

    void buildGoal() {
        GameObject* goal = scene->createObject("Goal");
        auto* goalBox = goal->addComponent<engine::BoxCollider>();
        goalBox->setSize(options.goalSize);
        goalBox->setCenter(Vec3(0, options.goalSize.y * 0.5f, kGoalZ));
        goalBox->setTrigger(true);
        goalPost = goal->addComponent<GoalPost>();
        goalEffect = scene->createObject("GoalPostEffect");
        goalPost->GoalPostEffect = goalEffect;
    }

    void buildCamera() {
        GameObject* cam = scene->createObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().setPosition(Vec3(0, 3.06f, -8));
        cam->transform().setRotation(engine::euler(4.04f, 0, 0));
        camera = cam->addComponent<engine::Camera>();
        follow = cam->addComponent<SmoothFollow>();
        follow->setEnabled(false);
    }

    void buildKickerAndStroke() {
        ballSpot = scene->createObject("BallPosition");
        ballSpot->transform().setPosition(options.ballSpot);
        parabolaRoot = scene->createObject("ParabolaRoot");

        kicker = scene->createObject("Kicker");
        kicker->transform().setPosition(Vec3(-0.6f, 0, -1));

        GameObject* drawer = scene->createObject("PathCreator");
        line = drawer->addComponent<engine::LineRenderer>();
        path = drawer->addComponent<PathCreator>();
        path->_ball = &ballSpot->transform();
        path->_Player = kicker;
        path->Parabolaroot = parabolaRoot;
    }

    void buildTemplates() {
        scoreTemplate.name = "ScoreText";
        scoreTemplate.build = [](GameObject& root) {
            root.scene().createObject("Text", &root.transform())->addComponent<engine::TextMesh>()->color =
                engine::Color::black();
        };
        keeperTemplate.name = "GoalKeeper";
        keeperTemplate.build = [](GameObject& root) { root.addComponent<GoalKeeper>(); };

        const float speed = options.ballSpeed;
        const engine::Template score = scoreTemplate;
        ballTemplate.name = "Football";
        ballTemplate.build = [speed, score](GameObject& root) {
            root.tag = "Ball";
            auto* rb = root.addComponent<engine::Rigidbody>();
            rb->setUseGravity(false);
            root.addComponent<engine::SphereCollider>()->setRadius(kBallRadius);
            root.addComponent<engine::MeshRenderer>()->primitive = engine::PrimitiveMesh::Sphere;
            root.addComponent<engine::TrailRenderer>();
            root.addComponent<engine::AudioSource>();
            root.addComponent<engine::ParticleCollider>();
            root.addComponent<engine::ParticleRigidbody>();
            root.addComponent<DontGoThroughThings>();
            auto* flight = root.addComponent<ParabolaController_Demo>();
            flight->setEnabled(false);
            auto* force = root.addComponent<ForceToBall>();
            force->BallSpeed = speed;
            force->_ScorePreab = score;
            flight->_force = force;
            GameObject* effect = root.scene().createObject("FeverEffect", &root.transform());
            effect->setActive(false);
            force->_effect = effect;
        };
    }

    void wireManagers() {
        MatchSetup setup;
        setup.camera = camera;
        setup.cameraZ = {-8, -5, -2, 1, 4, 7};
        setup.kickerZ = {-1, 2, 5, 8, 11, 14};
        setup.fogEnd = {110, 104, 98, 92, 86, 80};
        setup.levels = &matchtest::plainLevels(*scene, 1);
        setup.player = kicker;
        setup.nameLabels = {nameLabel("Name0"), nameLabel("Name1"), nameLabel("Name2")};
        setup.ballSpot = &ballSpot->transform();
        setup.pathCreator = path;
        setup.ball = ballTemplate;
        setup.goalPost = goalPost;
        for (int i = 0; i < 2; ++i) {
            GameObject* p = scene->createObject("Partical" + std::to_string(i));
            p->setActive(false);
            particles.push_back(p);
            setup.goalEffects.emplace_back(p);
        }
        setup.keeper = keeperTemplate;
        GameObject* keeperSpot = scene->createObject("KeeperSpot");
        keeperSpot->transform().setPosition(Vec3(0, 0, kGoalZ - 1));
        setup.keeperSpot = &keeperSpot->transform();
        setup.hud = matchtest::plainHud(*scene);
        setup.pictures = matchtest::plainPictures();
        setup.sounds = matchtest::plainSounds();

        const Match match = wireMatch(*scene, setup);
        gm = &match.game;
        sm = &match.score;
        am = &match.audio;
        player = kicker->getComponent<Player>();
        roundsText = setup.hud.rounds.get();
    }

    engine::Ref<engine::TextMesh> nameLabel(const std::string& name) {
        return scene->createObject(name)->addComponent<engine::TextMesh>();
    }
};

// Captures the error lines of the log while it lives.
class ErrorLog {
public:
    ErrorLog() {
        engine::Log::setSink([this](engine::LogLevel level, const std::string& line) {
            if (level == engine::LogLevel::Error) lines.push_back(line);
        });
    }
    ~ErrorLog() { engine::Log::setSink({}); }
    std::vector<std::string> lines;
};

}  // namespace shotfx
