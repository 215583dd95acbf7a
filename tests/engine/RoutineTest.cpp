// Timed routines: scaled waits, next-frame waits, stopping, and their owners' lifetime.
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Its routines log their steps in marks; waitTwice and frames raise finished only when they run
// off their end, so a stopped one leaves it unchanged.
class Waiter : public Behaviour {
public:
    std::vector<double> marks;  // unscaled time of each step
    int finished = 0;
    Routine waitTwice(float s) {
        marks.push_back(Time::unscaledTime());
        co_await wait(s);
        marks.push_back(Time::unscaledTime());
        co_await wait(s);
        marks.push_back(Time::unscaledTime());
        ++finished;
    }
    // Stores frame numbers rather than times, so equal marks mean the same frame. It needs n
    // resumes to finish, since it also waits after the last mark.
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(static_cast<double>(Time::frameCount()));
            co_await nextFrame();
        }
        ++finished;
    }
    Routine selfDestruct() {
        co_await nextFrame();
        destroy(&gameObject());
        marks.push_back(1);  // the step that destroys still runs to its next wait
        co_await nextFrame();
        marks.push_back(2);  // never: the routine stopped with its object
    }
    // Waits first, so the exception is raised while the engine steps a frame and not inside
    // startRoutine.
    Routine thrower() {
        co_await nextFrame();
        throw std::runtime_error("boom");
    }
};

// The pointers do not own anything: the scene's objects can be destroyed during a test, after
// which w and o dangle.
struct Routines : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;
    Waiter* w = nullptr;
    GameObject* o = nullptr;
    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
        o = scene->createObject("W");
        w = o->addComponent<Waiter>();
    }
};

TEST_F(Routines, WaitsStretchWithTheTimeScale) {
    struct Case { float scale; double realSeconds; };
    // The wait is 0.5 s of scaled time, so at scale 0.8 it lasts 0.5 / 0.8 = 0.625 real seconds.
    for (const Case c : {Case{1.0f, 0.5}, Case{0.8f, 0.625}, Case{0.5f, 1.0}}) {
        SCOPED_TRACE(c.scale);
        Time::setTimeScale(c.scale);
        w->marks.clear();
        w->finished = 0;
        w->startRoutine(w->waitTwice(0.5f));
        ASSERT_EQ(1u, w->marks.size()) << "the first step runs at once";
        eng.runUntil([&] { return w->finished == 1; }, 5.0f, 1.0f / 1000.0f);
        ASSERT_EQ(3u, w->marks.size());
        // A wait can only end on a frame, so the tolerance leaves room for one 0.001 s step.
        EXPECT_NEAR(c.realSeconds, w->marks[1] - w->marks[0], 0.0015);
        EXPECT_NEAR(c.realSeconds, w->marks[2] - w->marks[1], 0.0015);
    }
    // The scale is static state that outlives this fixture, so it is put back for later tests.
    Time::setTimeScale(1);
}

TEST_F(Routines, NextFrameResumesOncePerFrameAndSeveralRunAtOnce) {
    w->startRoutine(w->frames(3));
    w->startRoutine(w->frames(3));
    eng.frames(5);
    EXPECT_EQ(2, w->finished);
    ASSERT_EQ(6u, w->marks.size());
    // The two routines alternate: marks 0 and 1 come from the start, 2 and 3 from the next frame,
    // 4 and 5 from the one after.
    EXPECT_EQ(w->marks[0], w->marks[1]);
    EXPECT_EQ(w->marks[0] + 1, w->marks[2]);
    EXPECT_EQ(w->marks[0] + 2, w->marks[4]);
}

TEST_F(Routines, StoppingAndOwnerStateDecideWhetherTheyGoOn) {
    struct Case {
        const char* name;
        std::function<void(Routines&, const RoutineHandle&)> act;
        bool finishes;
    };
    const std::vector<Case> cases = {
        {"left alone", [](Routines&, const RoutineHandle&) {}, true},
        {"stopped by handle", [](Routines& t, const RoutineHandle& h) { t.w->stopRoutine(h); }, false},
        {"object deactivated", [](Routines& t, const RoutineHandle&) { t.o->setActive(false); }, false},
        {"object destroyed", [](Routines& t, const RoutineHandle&) { destroy(t.o); }, false},
        {"behaviour disabled only", [](Routines& t, const RoutineHandle&) { t.w->setEnabled(false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        o = scene->createObject("W");
        w = o->addComponent<Waiter>();
        // Turns empty when the component is destroyed, which the raw pointer w cannot show.
        Ref<Waiter> ref(w);
        RoutineHandle h = w->startRoutine(w->waitTwice(0.1f));
        eng.frames(3);
        c.act(*this, h);
        // Wrapping one side in std::string compares the text; two const char pointers would
        // compare addresses.
        if (c.name == std::string("object deactivated")) o->setActive(true);  // does not revive it
        eng.frames(30);
        if (ref) {
            EXPECT_EQ(c.finishes ? 1 : 0, ref->finished);
            EXPECT_EQ(c.finishes, !h.running() && ref->finished == 1);
        } else {
            EXPECT_FALSE(c.finishes);
            EXPECT_FALSE(h.running());
        }
    }
}

TEST_F(Routines, ARoutineThatDestroysItsOwnObjectStopsSafely) {
    Ref<Waiter> ref(w);
    // Readable only until the frame below frees the Waiter that owns the vector.
    std::vector<double>* marks = &w->marks;
    w->startRoutine(w->selfDestruct());
    EXPECT_TRUE(marks->empty());
    eng.frame(1.0f / 60);  // destroys in its step; freed at the end of this frame
    EXPECT_FALSE(ref);
    // Further frames would resume a routine of a freed object if it were still scheduled.
    EXPECT_NO_THROW(eng.frames(3));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    w->startRoutine(w->thrower());
    // Started after the thrower on the same component, so it finishes only if the exception does
    // not cut the frame's remaining routines short.
    w->startRoutine(w->frames(3));
    EXPECT_NO_THROW(eng.frames(5));
    EXPECT_EQ(1, w->finished);
}

}  // namespace
