// Input sampling: each button changes at most once per frame, from the queue of events fed to
// it, so a tap that starts and ends between two frames is still seen as a press and then a
// release; the pointer moves at the frame boundary.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Feeds button, key and pointer events to Input and checks what its getters report after each
// sample. Edges gathers the down, held and up answers for one button, so a frame's outcome is
// compared with a single == and printed whole when an expectation fails. A script lists the events
// pushed before a frame beside the Edges expected in it. Input is used through static calls, so
// its state outlasts a test, and the fixture resets it before and after. TapRecorder reads the
// same getters from inside the engine's frame loop, where the test itself does not call sample().
struct Edges {
    bool down, held, up;
    bool operator==(const Edges&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Edges& e) {
    return os << "{down " << e.down << ", held " << e.held << ", up " << e.up << "}";
}

Edges fire1() { return {Input::getButtonDown("Fire1"), Input::getButton("Fire1"), Input::getButtonUp("Fire1")}; }

constexpr Edges kIdle{false, false, false};
constexpr Edges kPressed{true, true, false};
constexpr Edges kHeld{false, true, false};
constexpr Edges kReleased{false, false, true};

// One frame of a script: the events fed before the frame, and what the game sees in it.
struct Step {
    // Pushed in this order before the sample, true for down and false for up. An empty list adds
    // no event, but one left over from an earlier frame may still take effect.
    std::vector<bool> pushed;
    Edges seen;
};

struct ScriptCase {
    const char* name;
    std::vector<Step> steps;
};

struct InputSampling : ::testing::Test {
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
};

TEST_F(InputSampling, ButtonEdgesFollowTheQueuedEvents) {
    const ScriptCase cases[] = {
        {"press, hold, release",
         {{{true}, kPressed}, {{}, kHeld}, {{}, kHeld}, {{false}, kReleased}, {{}, kIdle}}},
        {"tap inside one frame shows down, then up",
         {{{true, false}, kPressed}, {{}, kReleased}, {{}, kIdle}}},
        {"press-release-press inside one frame takes three frames",
         {{{true, false, true}, kPressed}, {{}, kReleased}, {{}, kPressed}, {{}, kHeld}}},
        {"a repeated press is one press", {{{true, true}, kPressed}, {{true}, kHeld}, {{}, kHeld}}},
        {"a release while up changes nothing", {{{false}, kIdle}, {{}, kIdle}}},
        {"release and press again between frames while held",
         {{{true}, kPressed}, {{false, true}, kReleased}, {{}, kPressed}, {{}, kHeld}}},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so the state is cleared here per case. The
        // press-release-press script ends held, and without this the next script's first press
        // would show kHeld instead of kPressed.
        Input::reset();
        for (size_t frame = 0; frame < c.steps.size(); ++frame) {
            for (const bool down : c.steps[frame].pushed) Input::pushButton("Fire1", down);
            Input::sample();
            // For {true, false, true} the first sample takes the press, the second the release and
            // the third the second press; the fourth finds nothing queued and shows kHeld.
            EXPECT_EQ(fire1(), c.steps[frame].seen) << "frame " << frame;
        }
    }
}

TEST_F(InputSampling, EventsShowOnlyAfterTheNextSample) {
    Input::pushButton("Fire1", true);
    Input::setPointer({120, 340});
    EXPECT_EQ(fire1(), kIdle);
    EXPECT_EQ(Input::mousePosition(), Vec2(0, 0));
    Input::sample();
    EXPECT_EQ(fire1(), kPressed);
    EXPECT_EQ(Input::mousePosition(), Vec2(120, 340));
}

TEST_F(InputSampling, MouseButtonZeroIsFire1AndOtherNamesAreSeparate) {
    Input::pushButton("Fire1", true);
    Input::sample();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getButton("Jump"));
    Input::pushButton("Fire1", false);
    Input::sample();
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(InputSampling, KeysHaveTheSameEdges) {
    Input::pushKey(Key::Space, true);
    // Queued before the first sample, so the release must wait for the second one; until then the
    // key counts as held.
    Input::pushKey(Key::Space, false);
    Input::sample();
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    EXPECT_TRUE(Input::getKey(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Escape));
    Input::sample();
    EXPECT_FALSE(Input::getKeyDown(Key::Space));
    EXPECT_FALSE(Input::getKey(Key::Space));
}

// What a behaviour sees through the engine's frame loop, which samples before any hook.
class TapRecorder : public Behaviour {
public:
    std::vector<Edges> seen;
    void update() override { seen.push_back(fire1()); }
};

TEST_F(InputSampling, BehavioursSeeAQuickTapAsPressThenRelease) {
    Engine eng;
    Settings::openInMemory();
    Scene& scene = eng.loadEmptyScene();
    auto* recorder = scene.createObject("Recorder")->addComponent<TapRecorder>();
    // Adds the leading kIdle to the record before the tap is queued. The three frames after it add
    // the press, the release and idle, four entries in all.
    eng.frames(1);
    Input::setPointer({10, 20});
    Input::pushButton("Fire1", true);
    Input::pushButton("Fire1", false);
    eng.frames(3);
    EXPECT_EQ(recorder->seen, (std::vector<Edges>{kIdle, kPressed, kReleased, kIdle}));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
}

TEST_F(InputSampling, ResetForgetsHeldButtonsAndQueuedEvents) {
    Input::pushButton("Fire1", true);
    Input::sample();
    Input::pushButton("Fire1", false);
    Input::reset();
    Input::sample();
    // A held state that survived the reset would show as kHeld here, or as kReleased if the queued
    // release had survived with it.
    EXPECT_EQ(fire1(), kIdle);
}

}  // namespace
