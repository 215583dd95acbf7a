// An opponent's ball: whose it is, the speed of its flight and its two pushes.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "match/Competitor.h"
#include "opponents/AIForceToBall.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::GameObject;
using engine::Vec3;

namespace {

// Checks one opponent ball on its own in an empty scene, with no match around it. The fixture lays
// out a path of known length, and the ball is built with its flight and its ball script wired
// together. A test then frees the body from its kinematic state, starts the flight or calls a push
// directly, and reads the flags, drag, gravity and velocity left behind. The body is freed after a
// first frame and before the flight or push.
constexpr float kFrame = 1.0f / 60.0f;

struct OpponentBall : ::testing::Test {
    engine::Engine eng;
    engine::Scene* scene = nullptr;
    GameObject* root = nullptr;

    void SetUp() override {
        scene = &eng.loadEmptyScene();
        // Chords of 10 + 10: one parabola of Length 20.
        root = scene->createObject("AIParabolaroot0");
        // Each leg rises or falls 6 while going 8 along z, so its chord is sqrt(36 + 64) = 10. The
        // path runs towards +z, the direction in which the end-of-flight push is checked.
        const Vec3 points[] = {{0, 0, 0}, {0, 6, 8}, {0, 0, 16}};
        for (int i = 0; i < 3; ++i)
            scene->createObject(std::to_string(i), &root->transform())->transform().setPosition(points[i]);
    }

    // As the opponents' ball template is: resting without gravity, flight off until the kick.
    AIForceToBall& ball(const std::string& name, float speed = 10) {
        AIForceToBall* force = nullptr;
        // The callback must have run by the time build returns, because force is dereferenced on
        // the next line.
        scene->build([&] { force = &buildBall(name, speed); });
        return *force;
    }

    AIForceToBall& buildBall(const std::string& name, float speed) {
        GameObject* b = scene->createObject(name);
        b->tag = "Ball";
        b->addComponent<engine::Rigidbody>()->setUseGravity(false);
        b->addComponent<engine::SphereCollider>()->setRadius(0.25f);
        auto* flight = b->addComponent<ParabolaController_Demo>();
        // Switched off before its root and ball are set, so no flight begins until a test enables
        // it.
        flight->setEnabled(false);
        auto* force = b->addComponent<AIForceToBall>();
        force->BallSpeed = speed;
        flight->_AIForce = force;
        flight->isAI = true;
        flight->ParabolaRoot = root;
        return *force;
    }
};

TEST_F(OpponentBall, TheNameTellsWhoseBallItIs) {
    struct Case {
        const char* name;
        std::optional<int> owner;
    };
    // The match is exact: the digit must be 0 or 1 and the case must agree. Other names give
    // nullopt, not a default opponent.
    const Case cases[] = {
        {"AIFootball0", Competitor::kOpponent0},
        {"AIFootball1", Competitor::kOpponent1},
        {"AIFootball2", std::nullopt},
        {"Playerball", std::nullopt},
        {"aifootball0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.owner, ball(c.name).owner());
    }
    GameObject* playerBall = scene->createObject("AIFootball0");
    EXPECT_EQ(std::optional<int>(Competitor::kPlayer), playerBall->addComponent<ForceToBall>()->owner())
        << "the player's ball is the player's whatever its name";
}

TEST_F(OpponentBall, FliesAtItsOwnSpeedAndIsSpentWhenTheFlightEnds) {
    AIForceToBall& force = ball("AIFootball1", 10);
    engine::Rigidbody& body = *force.getComponent<engine::Rigidbody>();
    auto& flight = *force.getComponent<ParabolaController_Demo>();
    eng.frame(kFrame);
    body.setKinematic(false);
    flight.setEnabled(true);
    ASSERT_TRUE(flight.flight());
    EXPECT_FLOAT_EQ(2, flight.flight()->completeDuration) << "Length 20 at the ball's speed 10";

    // The flight takes 20 / 10 = 2 s, so a flight noticeably slower than the ball's speed runs
    // into this limit.
    ASSERT_TRUE(eng.runUntil([&] { return force.istouch; }, 2, kFrame));
    EXPECT_FALSE(flight.enabled());
    EXPECT_TRUE(force.isGoal) << "an opponent's ball scores only in flight";
    EXPECT_FLOAT_EQ(2, body.drag);
    EXPECT_FLOAT_EQ(2, body.angularDrag);
    EXPECT_FALSE(body.useGravity()) << "the push leaves gravity as it was";
    EXPECT_GT(body.velocity().z, 1) << "pushed on along its forward axis";
}

// The flight is never enabled here, so the negative z velocity comes from the knock-back alone.
TEST_F(OpponentBall, AKnockBackSendsItBackAndSpendsIt) {
    AIForceToBall& force = ball("AIFootball0");
    engine::Rigidbody& body = *force.getComponent<engine::Rigidbody>();
    eng.frame(kFrame);
    body.setKinematic(false);
    force.BallForceWhenhitPlayer();
    eng.frame(kFrame);
    EXPECT_TRUE(force.istouch);
    EXPECT_TRUE(force.isGoal);
    EXPECT_FLOAT_EQ(2, body.drag);
    EXPECT_FLOAT_EQ(2, body.angularDrag);
    EXPECT_FALSE(body.useGravity());
    EXPECT_LT(body.velocity().z, -1);
}

TEST_F(OpponentBall, AnEarlyStopHandsItOverOnce) {
    AIForceToBall& force = ball("AIFootball0");
    engine::Rigidbody& body = *force.getComponent<engine::Rigidbody>();
    auto& flight = *force.getComponent<ParabolaController_Demo>();
    eng.frame(kFrame);
    body.setKinematic(false);
    flight.setEnabled(true);
    eng.frames(3, kFrame);
    // Three frames are 0.05 s of a 2 s flight, so this stops the ball long before its path ends.
    force.ProcessBall();
    EXPECT_TRUE(force.istouch);
    EXPECT_TRUE(body.useGravity()) << "stopping the flight early turns gravity on";
    const Vec3 pushed = body.velocity();
    // Switching the flight on and off again ends it a second time. No frame runs in between, so
    // gravity can't change the velocity and the exact comparison shows that no second push came.
    flight.setEnabled(true);
    flight.setEnabled(false);
    EXPECT_EQ(pushed, body.velocity()) << "a spent ball is not pushed again";
}

}  // namespace
