// The real game scene "2", loaded headless with in-memory settings and a seeded Random, with
// helpers to find its single behaviours, wait for the next ball and draw strokes through
// engine::Input exactly as a finger would.
#pragma once

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "opponents/AIManager.h"
#include "opponents/AIPlayer.h"
#include "scenes/GameLayout.h"
#include "scenes/Scenes.h"
#include "shot/ForceToBall.h"
#include "shot/PathCreator.h"
#include "shot/Player.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scenes::testing {

constexpr float kFrame = 1.0f / 60.0f;

struct GameSceneFixture : ::testing::Test {
    engine::Engine eng;
    std::vector<std::string> problems;  // warnings and errors logged
    float lastBend = 0;  // sideways offset of the last shot's bend marker from its chord
    engine::Vec3 lastEnd{0};  // where the last shot's end marker stood
    std::optional<engine::Vec3> lastCrossing;  // where the last shot's ball crossed the goal line

    void SetUp() override {
        engine::Log::setSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) problems.push_back(line);
        });
        engine::Settings::openInMemory();
        engine::Random::seed(7);
        engine::Input::reset();
        registerScenes();
        ASSERT_TRUE(eng.loadSceneNow("2"));
    }
    void TearDown() override {
        engine::Input::reset();
        engine::Log::setSink({});
    }

    engine::Scene& scene() { return eng.scene(); }

    template <class T>
    T& the() {
        const auto all = scene().liveComponents<T>();
        EXPECT_EQ(1u, all.size());
        return *all.at(0);
    }

    engine::Camera& camera() { return *scene().mainCamera(); }

    bool readyForStroke() {
        GameManager& gm = *GameManager::_instance;
        ScoreManager& sm = *ScoreManager::_instance;
        if (!gm.isGameStart || sm.LerpCamera || sm.LerpBall || !gm.Ball) return false;
        auto* body = gm.Ball->getComponent<engine::Rigidbody>();
        const PathCreator& pc = *gm._pathCreator;
        return body && body->isKinematic() && !pc.ismove && pc.Points.empty() &&
               !gm._player->getComponent<Player>()->enabled();
    }

    // The opponents stop shooting: no kick is armed again and no next ball comes; a shot
    // already on its way lands within `settle` seconds, and its miss lockout runs out.
    void silenceOpponents(float settle = 5) {
        ScoreManager& sm = *ScoreManager::_instance;
        sm.AI0Completed = true;
        sm.AI1Comeplted = true;
        AIManager::_aimanager->stopAllRoutines();
        for (engine::Behaviour* b : scene().behaviours())
            if (auto* kicker = dynamic_cast<AIPlayer*>(b)) {
                kicker->stopAllRoutines();
                kicker->setEnabled(false);
            }
        eng.runUntil([] { return false; }, settle, kFrame);
    }

    bool waitForBall(float seconds = 6) {
        return eng.runUntil([this] { return readyForStroke(); }, seconds, kFrame);
    }

    // Press on the ball, drag over `dragFrames` frames to the screen point of `target`, lift.
    // `sway` bows the stroke sideways by that fraction of the screen width, as a hand does.
    void strokeTo(const engine::Vec3& target, float sway = 0, int dragFrames = 14) {
        const engine::Vec3 ball = GameManager::_instance->Ball->transform().position();
        const engine::Vec2 from(camera().worldToScreenPoint(ball));
        const engine::Vec2 to(camera().worldToScreenPoint(target));
        engine::Input::setPointer(from);
        engine::Input::pushButton("Fire1", true);
        eng.frame(kFrame);
        const engine::Vec2 bow(sway * static_cast<float>(engine::Screen::width()), 0);
        for (int i = 1; i <= dragFrames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(dragFrames);
            engine::Input::setPointer(from + (to - from) * t + bow * (4 * t * (1 - t)));
            eng.frame(kFrame);
        }
        engine::Input::pushButton("Fire1", false);
        eng.frame(kFrame);
    }

    // Runs the flight until the ball is handed to physics, noting where it crosses the goal line.
    void followToGoalLine(const engine::Ref<ForceToBall>& ball) {
        lastCrossing.reset();
        engine::Vec3 previous = ball->transform().position();
        eng.runUntil(
            [&] {
                if (!ball) return true;
                const engine::Vec3 now = ball->transform().position();
                const float line = layout::kGoalLineZ;
                if (!lastCrossing && previous.z < line && now.z >= line)
                    lastCrossing = previous + (now - previous) * ((line - previous.z) / (now.z - previous.z));
                previous = now;
                return ball->istouch;
            },
            3, kFrame);
    }

    float bendOfMarkers() const {
        const engine::Transform& root = GameManager::_instance->_pathCreator->Parabolaroot->transform();
        const engine::Transform* start = root.find("0");
        const engine::Transform* bend = root.find("1");
        const engine::Transform* end = root.find("2");
        if (!start || !bend || !end) return 0;
        return bend->position().x - 0.5f * (start->position().x + end->position().x);
    }

    // Shoots at `target` and waits until the ball has been handed to physics and settled
    // into the net or beyond; true when the player's score went up.
    bool shootAt(const engine::Vec3& target, float sway = 0) {
        if (!waitForBall()) {
            ADD_FAILURE() << "no ball ready to shoot";
            return false;
        }
        const int before = ScoreManager::_instance->PlayerScore;
        engine::Ref<ForceToBall> ball = GameManager::_instance->Ball->getComponent<ForceToBall>();
        strokeTo(target, sway);
        lastBend = bendOfMarkers();
        if (const engine::Transform* end = GameManager::_instance->_pathCreator->Parabolaroot->transform().find("2"))
            lastEnd = end->position();
        followToGoalLine(ball);
        eng.runUntil([] { return false; }, 1.0f, kFrame);
        return ScoreManager::_instance->PlayerScore > before;
    }
};

}  // namespace scenes::testing
