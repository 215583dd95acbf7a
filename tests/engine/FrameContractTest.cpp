// The engine's frame, as the game relies on it: the order of the passes, when a routine's wait
// ends, the cap on one frame's time, the fixed-step accumulator, pausing, and the order of the
// physics events of one step.
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kStep = Time::kFixedDeltaTime;

// Writes each pass it sees into a shared log; can start a wait from update().
class Recorder : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    int fixedSteps = 0;
    float waitToStart = -1;     // >= 0: started from the next update()
    int64_t startedAt = -1;     // frame of the start
    int64_t resumedAt = -1;     // frame of the resume

    void fixedUpdate() override {
        ++fixedSteps;
        note("fixed");
    }
    void update() override {
        note("update");
        if (waitToStart < 0) return;
        startRoutine(waiting(waitToStart));
        waitToStart = -1;
    }
    void lateUpdate() override { note("late"); }
    void onTriggerEnter(Collider&) override { note("trigger"); }
    void onCollisionEnter(const Collision&) override { note("collision"); }

private:
    void note(const char* what) {
        if (log) log->push_back(what);
    }
    Routine waiting(float seconds) {
        startedAt = Time::frameCount();
        co_await wait(seconds);
        resumedAt = Time::frameCount();
        note("routine");
    }
};

struct FrameContract : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;
    Recorder* rec = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
        rec = scene->createObject("Recorder")->addComponent<Recorder>();
    }
};

// ---- routine waits ----

struct WaitCase {
    const char* name;
    float frameTime;
    float wait;
    int frames;  // from the frame that started the wait to the one that resumes it
};

class WaitFrames : public FrameContract, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitFrames, AWaitResumesAfterItsFramesAndNeverInTheFrameItBegan) {
    const WaitCase& c = GetParam();
    eng.frames(7, c.frameTime);  // a start time that is not zero, as in a match
    rec->waitToStart = c.wait;
    eng.frame(c.frameTime);
    ASSERT_GE(rec->startedAt, 0);
    for (int i = 0; i < c.frames + 5 && rec->resumedAt < 0; ++i) eng.frame(c.frameTime);
    EXPECT_EQ(c.frames, rec->resumedAt - rec->startedAt);
}

// At 0.02 s frames the summed frame times fall a hair short of the wait (0.02 is no exact binary
// number): without the wake tolerance each of those waits would take one frame more.
INSTANTIATE_TEST_SUITE_P(
    Routines, WaitFrames,
    ::testing::Values(WaitCase{"HalfSecondAt60Hz", 1.0f / 60, 0.5f, 30}, WaitCase{"HalfSecondAtFixedStep", 0.02f, 0.5f, 25},
                      WaitCase{"TenthAtFixedStep", 0.02f, 0.1f, 5}, WaitCase{"TwoSecondsAtFixedStep", 0.02f, 2.0f, 100},
                      WaitCase{"HalfSecondAt30Hz", 1.0f / 30, 0.5f, 15}, WaitCase{"NoTimeAt60Hz", 1.0f / 60, 0.0f, 1},
                      WaitCase{"ShorterThanAFrame", 0.02f, 0.005f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the order of one frame ----

TEST_F(FrameContract, FixedStepsThenUpdateThenRoutinesThenAnimationThenLateUpdate) {
    eng.frame(kStep);
    rec->waitToStart = 0;
    eng.frame(kStep);  // starts the wait
    rec->log = &log;
    eng.animationStep = [&] { log.push_back("animation"); };
    eng.frame(kStep);  // resumes it
    EXPECT_EQ((std::vector<std::string>{"fixed", "update", "routine", "animation", "late"}), log);
}

// ---- frame time ----

struct CapCase {
    const char* name;
    float realFrame;
    float timeScale;
    float gameTime;   // the frame's scaled time
    int fixedSteps;
};

class FrameCap : public FrameContract, public ::testing::WithParamInterface<CapCase> {};

TEST_P(FrameCap, OneFrameAdvancesAtMostAThirdOfASecondOfGameTime) {
    const CapCase& c = GetParam();
    Time::setTimeScale(c.timeScale);
    eng.frame(c.realFrame);
    Time::setTimeScale(1);
    EXPECT_FLOAT_EQ(c.gameTime, Time::deltaTime());
    EXPECT_FLOAT_EQ(c.gameTime, Time::time());
    EXPECT_FLOAT_EQ(c.realFrame, Time::unscaledTime()) << "real time is never capped";
    EXPECT_EQ(c.fixedSteps, rec->fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(Time, FrameCap,
                         ::testing::Values(CapCase{"AStall", 5.0f, 1, 1.0f / 3, 16}, CapCase{"JustUnder", 0.3f, 1, 0.3f, 15},
                                           CapCase{"SlowMotionUnderTheCap", 1.0f, 0.25f, 0.25f, 12},
                                           CapCase{"SlowMotionOverTheCap", 0.5f, 0.8f, 1.0f / 3, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// Frames a third or a sixth of a fixed step long: their float times add up a hair short of the
// step, and the accumulator's tolerance still gives one fixed step per whole step of time.
struct AccumulatorCase {
    const char* name;
    int framesPerStep;
};

class Accumulator : public FrameContract, public ::testing::WithParamInterface<AccumulatorCase> {};

TEST_P(Accumulator, WholeStepsOfFrameTimeGiveThatManyFixedSteps) {
    const int k = GetParam().framesPerStep;
    const float frame = kStep / static_cast<float>(k);
    eng.frames(k, frame);
    EXPECT_EQ(1, rec->fixedSteps) << "the first step is due after " << k << " frames";
    eng.frames(99 * k, frame);
    EXPECT_EQ(100, rec->fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(Time, Accumulator,
                         ::testing::Values(AccumulatorCase{"Thirds", 3}, AccumulatorCase{"Sixths", 6}, AccumulatorCase{"Halves", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameContract, APausedEngineAdvancesNothingAndAccumulatesNothing) {
    GameObject* ball = scene->createObject("Ball");
    ball->transform().setPosition(Vec3(0, 10, 0));
    ball->addComponent<SphereCollider>();
    ball->addComponent<Rigidbody>();
    eng.frames(3, kStep);
    rec->waitToStart = 0.05f;
    eng.frame(kStep);
    const double time = Time::timeAsDouble();
    const int64_t frame = Time::frameCount();
    const float height = ball->transform().position().y;
    const int fixed = rec->fixedSteps;
    rec->log = &log;

    eng.setPaused(true);
    eng.frames(30, 0.1f);
    EXPECT_EQ(time, Time::timeAsDouble());
    EXPECT_EQ(frame, Time::frameCount());
    EXPECT_EQ(height, ball->transform().position().y) << "no physics step";
    EXPECT_TRUE(log.empty()) << "no pass and no routine ran";
    EXPECT_EQ(-1, rec->resumedAt);

    eng.setPaused(false);
    eng.frame(kStep);
    EXPECT_EQ(fixed + 1, rec->fixedSteps) << "three paused seconds left nothing in the accumulator";
}

// ---- physics events of one step ----

TEST_F(FrameContract, TriggerEventsComeBeforeCollisionEventsOfTheSameStep) {
    // The ground is made first, so its manifold comes first: only the delivery order puts the
    // trigger ahead.
    GameObject* ground = scene->createObject("Ground");
    ground->transform().setPosition(Vec3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>()->setSize(Vec3(10, 1, 10));
    GameObject* ball = scene->createObject("Ball");
    ball->transform().setPosition(Vec3(0, 0.49f, 0));
    ball->addComponent<SphereCollider>();
    ball->addComponent<Rigidbody>();
    ball->addComponent<Recorder>()->log = &log;
    GameObject* zone = scene->createObject("Zone");
    auto* box = zone->addComponent<BoxCollider>();
    box->setSize(Vec3(4, 4, 4));
    box->setTrigger(true);
    eng.frame(kStep);
    EXPECT_EQ((std::vector<std::string>{"fixed", "trigger", "collision", "update", "late"}), log);
}

}  // namespace
