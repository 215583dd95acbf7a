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
#include "scenes/Scenes.h"
#include "shot/ForceToBall.h"
#include "shot/PathCreator.h"
#include "shot/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scenes::testing {

constexpr float kFrame = 1.0f / 60.0f;

struct GameSceneFixture : ::testing::Test {
    engine::Engine eng;
    std::vector<std::string> problems;  // warnings and errors logged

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

    bool waitForBall(float seconds = 6) {
        return eng.runUntil([this] { return readyForStroke(); }, seconds, kFrame);
    }

    // Press on the ball, drag over `dragFrames` frames to the screen point of `target`, lift.
    void strokeTo(const engine::Vec3& target, int dragFrames = 14) {
        const engine::Vec3 ball = GameManager::_instance->Ball->transform().position();
        const engine::Vec2 from(camera().worldToScreenPoint(ball));
        const engine::Vec2 to(camera().worldToScreenPoint(target));
        engine::Input::setPointer(from);
        engine::Input::pushButton("Fire1", true);
        eng.frame(kFrame);
        for (int i = 1; i <= dragFrames; ++i) {
            engine::Input::setPointer(from + (to - from) * (static_cast<float>(i) / static_cast<float>(dragFrames)));
            eng.frame(kFrame);
        }
        engine::Input::pushButton("Fire1", false);
        eng.frame(kFrame);
    }

    // Shoots at `target` and waits until the ball has been handed to physics and settled
    // into the net or beyond; true when the player's score went up.
    bool shootAt(const engine::Vec3& target) {
        if (!waitForBall()) {
            ADD_FAILURE() << "no ball ready to shoot";
            return false;
        }
        const int before = ScoreManager::_instance->PlayerScore;
        engine::Ref<ForceToBall> ball = GameManager::_instance->Ball->getComponent<ForceToBall>();
        strokeTo(target);
        eng.runUntil([&] { return !ball || ball->istouch; }, 3, kFrame);
        eng.runUntil([] { return false; }, 1.0f, kFrame);
        return ScoreManager::_instance->PlayerScore > before;
    }
};

}  // namespace scenes::testing
