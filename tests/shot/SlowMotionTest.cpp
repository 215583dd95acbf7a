// Slow motion and the chase camera.
#include "engine/Trace.h"
#include "shot/DameCamera2d.h"
#include "shot/ShotFixture.h"
#include "shot/SlowmoToggler.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace shotfx;

namespace {

// Records the engine trace while it lives.
class TraceLog {
public:
    // The sink goes in before tracing is switched on and comes out after it is switched off. It
    // holds a pointer to this object, so it must not outlive it.
    TraceLog() {
        engine::Trace::setSink([this](const std::string& line) { lines.push_back(line); });
        engine::Trace::setEnabled(true);
    }
    ~TraceLog() {
        engine::Trace::setEnabled(false);
        engine::Trace::setSink({});
    }
    // Index of the first line containing `part`, or the number of lines.
    size_t first(const std::string& part) const {
        // Because a miss returns the number of lines, a caller comparing two positions must first
        // make sure that the later one was found.
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.find(part) != std::string::npos; });
        return static_cast<size_t>(it - lines.begin());
    }
    // Matching the end of the line keeps " timescale 1" from also counting a longer value that
    // starts with 1. The length is tested first because the unsigned subtraction would wrap on a
    // line shorter than the tail.
    size_t countEndingWith(const std::string& tail) const {
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0;
        }));
    }
    std::vector<std::string> lines;
};

// The drawing wall at z = 12 would catch the stroke before the goal, whose front face is at 20 -
// 0.5 = 19.5.
Options strokesReachTheGoal() {
    Options o;
    o.drawWall = false;
    return o;
}

// A tap on the goal's front face: the end marker lies inside the goal.
const Vec3 kGoalMouth(0.5f, 1.5f, kGoalZ - 0.5f);

}  // namespace

TEST(SlowMotion, ARoundCompletingShotRunsSlowWithTheCameraFollowingAndEndsBeforeTheGoalCounts) {
    ShotFixture f(strokesReachTheGoal());
    f.startMatch();
    // With four goals on the board the next one is the fifth, which completes the round and makes
    // this shot run slow.
    f.sm->PlayerScore = 4;
    // Recording starts after the countdown, so the counts at the end cover this shot alone.
    TraceLog trace;
    f.stroke({kGoalMouth});
    EXPECT_TRUE(f.sm->isSlowMotion);
    f.frames(2);
    EXPECT_FLOAT_EQ(0.8f, engine::Time::timeScale());
    ASSERT_TRUE(f.follow->enabled());
    EXPECT_EQ(&f.ball()->transform(), f.follow->target.get());

    f.frames(4);
    const engine::Transform& cam = f.camera->transform();
    const Vec3 toBall = f.ball()->transform().position() - cam.position();
    // A dot product above 0.999 means that the camera looks at the ball to within about 2.6
    // degrees.
    EXPECT_GT(glm::dot(cam.forward(), glm::normalize(toBall)), 0.999f);
    EXPECT_LT(cam.position().z, f.ball()->transform().position().z - 5);

    ASSERT_TRUE(f.runUntil([&] { return f.sm->PlayerScore == 5; }, 3));
    EXPECT_FLOAT_EQ(1.0f, engine::Time::timeScale());
    EXPECT_FALSE(f.sm->isSlowMotion);
    EXPECT_FALSE(f.follow->enabled());
    // Normal time came back before the goal was counted on the scoreboard.
    const size_t normalTime = trace.first(" timescale 1");
    const size_t counted = trace.first("\"Txt_Rounds\"");
    // Guards the comparison below: once the scoreboard line is known to exist, a missing time
    // scale line would give the larger index and fail too.
    ASSERT_LT(counted, trace.lines.size());
    EXPECT_LT(normalTime, counted);
    // Exactly one change each way, so time is neither slowed again during the flight nor restored
    // twice.
    EXPECT_EQ(1u, trace.countEndingWith(" timescale 0.8"));
    EXPECT_EQ(1u, trace.countEndingWith(" timescale 1"));
}

TEST(SlowMotion, ANormalShotNeverTouchesTheTimeScaleOrTheCamera) {
    ShotFixture f(strokesReachTheGoal());
    f.startMatch();
    const Vec3 cameraAt = f.camera->transform().position();
    TraceLog trace;
    f.stroke({kGoalMouth});
    EXPECT_FALSE(f.sm->isSlowMotion);
    for (int i = 0; i < 60; ++i) {
        f.frames(1);
        ASSERT_FLOAT_EQ(1.0f, engine::Time::timeScale());
        ASSERT_FALSE(f.follow->enabled());
    }
    // The goal was scored within the 60 frames, so the quiet trace belongs to a complete shot and
    // not to one that missed.
    EXPECT_EQ(1, f.sm->PlayerScore);
    EXPECT_EQ(cameraAt, f.camera->transform().position());
    // Not even a redundant reset to 1 is allowed. The sum is zero only if both counts are.
    EXPECT_EQ(0u, trace.countEndingWith(" timescale 1") + trace.countEndingWith(" timescale 0.8"));
}

TEST(SlowMotion, OnlyTheBallNamedPlayerballTakesTheCamera) {
    ShotFixture f;
    f.startMatch();
    // Slow motion is requested by hand and the ball is renamed, which leaves the name as the only
    // thing that can hold the effect back. The markers run sideways at z = 0, well away from the
    // goal.
    f.ball()->name = "AIFootball0";
    f.sm->isSlowMotion = true;
    f.placeMarkers({Vec3(0, 1, 0), Vec3(3, 3, 0), Vec3(6, 1, 0)});
    f.kick();
    for (int i = 0; i < 10; ++i) {
        f.frames(1);
        ASSERT_FLOAT_EQ(1.0f, engine::Time::timeScale());
        ASSERT_FALSE(f.follow->enabled());
    }
}

TEST(SlowMotion, TheFollowWithoutATargetLeavesTheCameraAlone) {
    ShotFixture f;
    const Vec3 at = f.camera->transform().position();
    const engine::Quat turned = f.camera->transform().rotation();
    // Switched on directly, without a shot that would hand it a ball to follow.
    f.follow->setEnabled(true);
    f.frames(10);
    EXPECT_EQ(at, f.camera->transform().position());
    EXPECT_EQ(turned, f.camera->transform().rotation());
}

TEST(SlowMotion, SwitchingTheFollowOffRestoresTimeAndSendsTheCameraToTheRoundSpot) {
    ShotFixture f;
    f.startMatch();
    engine::Time::setTimeScale(0.8f);
    f.sm->isSlowMotion = true;
    // The follow starts disabled, so it has to be enabled first for the switch-off to be a real
    // change. No frame runs in between: the checks see what disabling does at once.
    f.follow->setEnabled(true);
    f.follow->setEnabled(false);
    EXPECT_FLOAT_EQ(1.0f, engine::Time::timeScale());
    EXPECT_TRUE(f.sm->LerpCamera);
    EXPECT_FALSE(f.sm->isSlowMotion);
    // The camera has not moved yet; this is the spot it will glide to. Only the depth comes from
    // the list of rounds, while x and height match the fixture's camera.
    EXPECT_EQ(Vec3(0, 3.06f, f.sm->CameraLevel[0]), f.sm->NextPost);
}

TEST(SlowMotion, TheToggleSlowsToAQuarterAndBack) {
    engine::Engine eng;
    engine::Scene& scene = eng.loadEmptyScene();
    auto* toggler = scene.createObject("Toggler")->addComponent<SlowmoToggler>();
    // No frame is stepped, so the scale must change within the call itself.
    toggler->Slowmo(true);
    EXPECT_FLOAT_EQ(0.25f, engine::Time::timeScale());
    toggler->Slowmo(false);
    EXPECT_FLOAT_EQ(1.0f, engine::Time::timeScale());
}

TEST(SlowMotion, TheDampedFollowerClosesInAndRestoresTimeWhenSwitchedOff) {
    engine::Engine eng;
    engine::Scene& scene = eng.loadEmptyScene();
    GameObject* target = scene.createObject("Target");
    target->transform().setPosition(Vec3(10, 0, 0));
    auto* follower = scene.createObject("Follower")->addComponent<DameCamera2d>();
    follower->target = &target->transform();
    follower->smoothTimer = 0.5f;
    // The follower starts at the origin, 10 from the target, and must get strictly closer in each
    // of the 30 frames.
    float lastDistance = 10;
    for (int i = 0; i < 30; ++i) {
        eng.frames(1, kFrame);
        const float d = engine::distance(follower->transform().position(), target->transform().position());
        ASSERT_LT(d, lastDistance);
        lastDistance = d;
    }
    EXPECT_GT(lastDistance, 0.5f);  // damped: it has not jumped there
    // Five more seconds, ten times the smoothing time, are enough for it to settle.
    eng.frames(300, kFrame);
    EXPECT_LT(engine::distance(follower->transform().position(), target->transform().position()), 0.01f);

    // Time is slowed by hand here, so the return to 1 can come only from disabling the follower.
    engine::Time::setTimeScale(0.8f);
    follower->setEnabled(false);
    EXPECT_FLOAT_EQ(1.0f, engine::Time::timeScale());
}
