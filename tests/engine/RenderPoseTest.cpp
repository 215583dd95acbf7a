// Drawing between physics steps: a body that physics moves is drawn at its pose blended
// between its last two steps, by the share of the next step already elapsed, while the game
// reads the stepped pose; a body moved by game code, or left in place by the last step, is
// drawn where it stands.
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/RenderPose.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

constexpr float kDisplayFrame = 1.0f / 60.0f;

struct RenderPoseTest : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;

    void SetUp() override {
        Settings::openInMemory();
        RenderPose::setEnabled(true);
        scene = &eng.loadEmptyScene();
    }
    void TearDown() override { RenderPose::setEnabled(false); }

    // A ball gliding at `velocity` without gravity or drag, with a marker hanging below it.
    GameObject* glidingBall(const Vec3& velocity) {
        GameObject* o = scene->createObject("Ball");
        o->transform().setPosition(Vec3(0, 5, 0));
        auto* body = o->addComponent<Rigidbody>();
        body->setUseGravity(false);
        o->addComponent<SphereCollider>()->setRadius(0.25f);
        body->setVelocity(velocity);
        scene->createObject("Below", &o->transform())->transform().setLocalPosition(Vec3(0, -1, 0));
        return o;
    }

    static Vec3 drawnAt(const Transform& t) { return Vec3(RenderPose::matrix(t)[3]); }
};

TEST_F(RenderPoseTest, ABodyGlidesOnScreenByEvenStepsWhileTheGameReadsItsSteppedPose) {
    GameObject* ball = glidingBall(Vec3(6, 0, 0));
    eng.frames(3, kDisplayFrame);
    std::vector<float> drawnSteps, steppedSteps;
    Vec3 lastDrawn = drawnAt(ball->transform()), lastStepped = ball->transform().position();
    for (int i = 0; i < 60; ++i) {
        eng.frame(kDisplayFrame);
        const Vec3 drawn = drawnAt(ball->transform());
        drawnSteps.push_back(drawn.x - lastDrawn.x);
        steppedSteps.push_back(ball->transform().position().x - lastStepped.x);
        lastDrawn = drawn;
        lastStepped = ball->transform().position();
        // The child is drawn with its body.
        EXPECT_NEAR(drawn.x, drawnAt(*ball->transform().find("Below")).x, 1e-4f);
        EXPECT_NEAR(drawn.y - 1, drawnAt(*ball->transform().find("Below")).y, 1e-4f);
    }
    const auto [shortest, longest] = std::minmax_element(drawnSteps.begin(), drawnSteps.end());
    const float even = 6 * kDisplayFrame;
    EXPECT_GT(*shortest, even * 0.9f) << "a frame where the ball barely moves on screen";
    EXPECT_LT(*longest, even * 1.1f) << "a frame where the ball jumps on screen";
    // The game still sees the 50 Hz steps: one display frame in six brings no step.
    EXPECT_EQ(10, std::count(steppedSteps.begin(), steppedSteps.end(), 0.0f));
}

TEST_F(RenderPoseTest, TheDrawnPoseLiesBetweenTheLastTwoSteppedPoses) {
    GameObject* ball = glidingBall(Vec3(0, 0, 4));
    Rigidbody& body = *ball->getComponent<Rigidbody>();
    body.setAngularVelocity(Vec3(0, 3, 0));
    Vec3 before = ball->transform().position(), after = before;
    for (int i = 0; i < 40; ++i) {
        const Vec3 atFrameStart = ball->transform().position();
        eng.frame(kDisplayFrame);
        if (ball->transform().position() != atFrameStart) {
            before = atFrameStart;
            after = ball->transform().position();
        }
        if (i < 3) continue;
        const Vec3 drawn = drawnAt(ball->transform());
        EXPECT_GE(drawn.z, before.z - 1e-5f) << "frame " << i;
        EXPECT_LE(drawn.z, after.z + 1e-5f) << "frame " << i;
        EXPECT_NEAR(0, drawn.x, 1e-5f);
    }
}

TEST_F(RenderPoseTest, ABodyMovedByTheGameOrLeftAtRestIsDrawnWhereItStands) {
    GameObject* ball = glidingBall(Vec3(5, 0, 0));
    eng.frames(4, kDisplayFrame);
    // The game puts it elsewhere after the steps (a ball frozen on the pitch, a teleport).
    ball->transform().setPosition(Vec3(-3, 1, 2));
    eng.frames(1, kDisplayFrame);
    EXPECT_EQ(drawnAt(ball->transform()), ball->transform().position());

    // A body that stopped: its last step left it where it was.
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    eng.frames(6, kDisplayFrame);
    EXPECT_EQ(drawnAt(ball->transform()), ball->transform().position());

    // A destroyed body leaves nothing behind to draw with.
    ball->getComponent<Rigidbody>()->setVelocity(Vec3(5, 0, 0));
    eng.frames(6, kDisplayFrame);
    destroy(ball);
    eng.frames(2, kDisplayFrame);
    GameObject* other = scene->createObject("Other");
    EXPECT_EQ(drawnAt(other->transform()), other->transform().position());
}

TEST_F(RenderPoseTest, WithoutARendererNothingIsRecordedAndEveryBodyIsDrawnAtItsStep) {
    RenderPose::setEnabled(false);
    GameObject* ball = glidingBall(Vec3(6, 0, 0));
    for (int i = 0; i < 12; ++i) {
        eng.frame(kDisplayFrame);
        EXPECT_EQ(drawnAt(ball->transform()), ball->transform().position());
    }
}

}  // namespace
