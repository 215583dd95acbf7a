// The animation controller: transitions by parameters, blend weights, cross-fades, clip
// events once per pass however the frames fall, and a disabled animator leaving the bones.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

using namespace engine;

namespace {

using B = HumanBone;

// Counts the operations the animator's clips call on its object.
class Listener : public Behaviour {
public:
    // Holds the operations in the order they fired. It grows for as long as the object lives, so a
    // test that plays several cases on one figure has to clear it between them.
    std::vector<std::string> calls;
    bool onAnimationEvent(std::string_view operation) override {
        calls.emplace_back(operation);
        return true;
    }
    // Matches the whole name exactly and gives 0 for an operation that never fired, so a test can
    // also check that an event was skipped.
    int count(const std::string& op) const { return static_cast<int>(std::count(calls.begin(), calls.end(), op)); }
};

// Key and event times are in seconds from the clip's start. The AnimationClip constructor throws
// on keys it cannot use, so a badly built clip ends the test with an exception.
ClipRef makeClip(const char* name, float length, bool loop, std::vector<KeyPose> keys, std::vector<ClipEvent> events = {}) {
    return std::make_shared<const AnimationClip>(name, length, loop, keys, std::move(events));
}

// The spine bent by `degrees` about x over the whole clip.
ClipRef held(const char* name, float degrees, float length = 1, bool loop = true, std::vector<ClipEvent> events = {}) {
    // Two equal keys at both ends keep the angle constant at any time of the clip. The measured
    // spine angle then depends only on which clips are playing and with what weight, not on when
    // it is read.
    return makeClip(name, length, loop, {{0, {{B::Spine, {degrees, 0, 0}}}}, {length, {{B::Spine, {degrees, 0, 0}}}}},
                    std::move(events));
}

// A turn by t about x is the quaternion x = sin(t/2), w = cos(t/2), so twice atan2(x, w) gives t
// back: for 30 degrees, x = 0.259 and w = 0.966 give 15, doubled to 30. This holds only for turns
// about x, since y and z are not looked at.
float spineAngle(const Transform& spine) {
    const Quat q = spine.localRotation();
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

// Builds a fresh engine and a small figure for each test: Figure, then Hips, Spine and Head, each
// the child of the one before. The object names matter, as the bones are looked up by them. The
// pointers are plain references into the scene and are valid only after SetUp.
struct Animated : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;
    GameObject* root = nullptr;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;

    void SetUp() override {
        Settings::openInMemory();
        Time::setTimeScale(1);
        scene = &eng.loadEmptyScene();
        root = scene->createObject("Figure");
        GameObject* h = scene->createObject("Hips", &root->transform());
        // This height of 1 is what a later test expects the hips to return to once the animator
        // writes them again.
        h->transform().setLocalPosition(Vec3(0, 1, 0));
        GameObject* s = scene->createObject("Spine", &h->transform());
        s->transform().setLocalPosition(Vec3(0, 0.2f, 0));
        GameObject* head = scene->createObject("Head", &s->transform());
        head->transform().setLocalPosition(Vec3(0, 0.5f, 0));
        hips = &h->transform();
        spine = &s->transform();
        // The listener sits on the same object as the animator, which is where the clip events are
        // delivered.
        listener = root->addComponent<Listener>();
        animator = root->addComponent<Animator>();
    }
    // The time scale is static and outlives the fixture. A test that ends in slow motion would
    // otherwise slow down the next one.
    void TearDown() override { Time::setTimeScale(1); }

    // Replaces the whole controller, so a test can call it once per case and start over. The first
    // state in the list is the one that plays first.
    void play(std::vector<AnimatorParameter> parameters, std::vector<AnimatorState> states) {
        animator->setController(std::make_shared<const AnimatorController>("Test", std::move(parameters), std::move(states)));
    }
};

TEST_F(Animated, HumanBoneLookupFindsTheBonesByName) {
    play({}, {{"Idle", Motion::clip(held("Idle", 0))}});
    EXPECT_EQ(animator->getBoneTransform(B::Hips), hips);
    EXPECT_EQ(animator->getBoneTransform(B::Spine), spine);
    EXPECT_EQ(animator->getBoneTransform(B::Head)->gameObject().name, "Head");
    EXPECT_EQ(animator->getBoneTransform(B::LeftFoot), nullptr);  // this figure has no legs
    // An incomplete skeleton is not an error: the other tests of this fixture pose the bones that
    // were found.
    EXPECT_FALSE(animator->skeleton().complete());
}

TEST_F(Animated, TransitionsFollowTheirConditions) {
    using CM = ConditionMode;
    const ClipRef a = held("A", 0), b = held("B", 30);
    // Each case starts in A, checks that it stays there, then calls `set` and checks whether the
    // figure moved to B.
    struct Case {
        const char* name;
        Condition condition;
        void (*set)(Animator&);
        bool moves;
        // Needed where a false or zero parameter already meets the condition, as with IfNot, Less
        // 0.5 and NotEqual 2. Without it the figure would leave A before `set` is called. Cases
        // that leave it out get null.
        void (*before)(Animator&) = nullptr;
    };
    // Greater is strict: 0.6 passes a threshold of 0.5, while 0.5 itself does not.
    const Case cases[] = {
        {"bool set", {"Go", CM::If}, [](Animator& x) { x.setBool("Go", true); }, true},
        {"bool left false", {"Go", CM::If}, [](Animator& x) { x.setBool("Go", false); }, false},
        {"bool not", {"Go", CM::IfNot}, [](Animator& x) { x.setBool("Go", false); }, true,
         [](Animator& x) { x.setBool("Go", true); }},
        {"trigger", {"Fire", CM::If}, [](Animator& x) { x.setTrigger("Fire"); }, true},
        {"trigger reset", {"Fire", CM::If}, [](Animator& x) { x.setTrigger("Fire"); x.resetTrigger("Fire"); }, false},
        {"float above", {"Speed", CM::Greater, 0.5f}, [](Animator& x) { x.setFloat("Speed", 0.6f); }, true},
        {"float at the threshold", {"Speed", CM::Greater, 0.5f}, [](Animator& x) { x.setFloat("Speed", 0.5f); }, false},
        {"float below", {"Speed", CM::Less, 0.5f}, [](Animator& x) { x.setFloat("Speed", 0.4f); }, true,
         [](Animator& x) { x.setFloat("Speed", 1); }},
        {"int equal", {"Mode", CM::Equals, 2}, [](Animator& x) { x.setInteger("Mode", 2); }, true},
        {"int other", {"Mode", CM::Equals, 2}, [](Animator& x) { x.setInteger("Mode", 3); }, false},
        {"int not equal", {"Mode", CM::NotEqual, 2}, [](Animator& x) { x.setInteger("Mode", 3); }, true,
         [](Animator& x) { x.setInteger("Mode", 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exit time of -1 leaves the transition to its conditions alone, and a duration of 0
        // switches without a blend, so the spine reads either 0 or 30 and nothing between.
        play({{"Go", ParameterType::Bool}, {"Fire", ParameterType::Trigger}, {"Speed", ParameterType::Float},
              {"Mode", ParameterType::Int}},
             {{"A", Motion::clip(a), {{"B", {c.condition}, -1, 0}}}, {"B", Motion::clip(b), {}}});
        if (c.before) c.before(*animator);
        eng.frames(2);
        EXPECT_EQ(animator->currentStateName(), "A");
        c.set(*animator);
        // Two frames, because a transition starts at the end of a frame's step and the new pose
        // shows in the next.
        eng.frames(2);
        EXPECT_EQ(animator->currentStateName(), c.moves ? "B" : "A");
        EXPECT_NEAR(spineAngle(*spine), c.moves ? 30 : 0, 0.01f);
    }
}

TEST_F(Animated, ATriggerIsSpentByTheTransitionItFires) {
    const ClipRef a = held("A", 0), b = held("B", 30);
    // Both states leave on the same trigger. If it stayed set after the first hop, the figure
    // would swing between A and B for all ten frames.
    play({{"Fire", ParameterType::Trigger}},
         {{"A", Motion::clip(a), {{"B", {{"Fire", ConditionMode::If}}, -1, 0}}},
          {"B", Motion::clip(b), {{"A", {{"Fire", ConditionMode::If}}, -1, 0}}}});
    animator->setTrigger("Fire");
    eng.frames(10);
    EXPECT_EQ(animator->currentStateName(), "B");  // one hop, not back and forth
    EXPECT_FALSE(animator->getBool("Fire"));
}

TEST_F(Animated, AnExitTimeHoldsTheStateUntilItsClipHasPlayedThatFar) {
    const ClipRef kick = held("Kick", 20, 0.6f, false), idle = held("Idle", 0);
    // With no conditions the exit time alone moves the state on. It is a fraction of the clip:
    // 0.75 of 0.6 s is 0.45 s, which falls between the 26th and the 28th frame.
    play({}, {{"Kick", Motion::clip(kick), {{"Idle", {}, 0.75f, 0}}}, {"Idle", Motion::clip(idle), {}}});
    eng.frames(26);  // 0.433 s: 0.72 of the kick
    EXPECT_EQ(animator->currentStateName(), "Kick");
    eng.frames(2);  // 0.467 s: 0.78
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// A state started at a time plays on from there at once: no cross-fade, no events before that
// time, the exit time counted from there; an unknown state changes nothing.
TEST_F(Animated, PlayStartsAStateAtOnceFromTheGivenTime) {
    const ClipRef kick = held("Kick", 20, 1, false, {{0.1f, "WindUp"}, {0.7f, "Strike"}}), idle = held("Idle", 0);
    play({}, {{"Idle", Motion::clip(idle)}, {"Kick", Motion::clip(kick), {{"Idle", {}, 0.9f, 0}}}});
    eng.frames(2);
    // The kick lasts one second, so 0.6 is the same in seconds and as a fraction of the clip.
    animator->play("Kick", 0.6);
    EXPECT_EQ(animator->currentStateName(), "Kick");
    EXPECT_FALSE(animator->inTransition());
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 0.6);
    eng.frames(1);
    EXPECT_NEAR(20, spineAngle(*spine), 0.5f) << "the kick's pose shows in the first frame";
    eng.frames(12);  // 0.2 s more: past 0.7, short of 0.9
    EXPECT_EQ(listener->count("Strike"), 1);
    EXPECT_EQ(listener->count("WindUp"), 0);
    EXPECT_EQ(animator->currentStateName(), "Kick");
    // That makes 19 frames since the start: 0.6 + 19/60 = 0.917, just past the exit time of 0.9.
    eng.frames(6);
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->play("NoSuchState", 0.5);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(Animated, ACrossFadeBlendsThePosesOverItsDuration) {
    const ClipRef a = held("A", 0), b = held("B", 40);
    // The last number is the fade's length in seconds, so 0.5 takes 30 frames at 60 fps.
    play({{"Go", ParameterType::Bool}}, {{"A", Motion::clip(a), {{"B", {{"Go", ConditionMode::If}}, -1, 0.5f}}}, {"B", Motion::clip(b)}});
    eng.frames(1);
    animator->setBool("Go", true);
    eng.frames(1);  // the transition starts at the end of this frame's step
    ASSERT_TRUE(animator->inTransition());
    EXPECT_EQ(animator->nextStateName(), "B");
    float last = spineAngle(*spine);
    for (int i = 1; i <= 15; ++i) {  // a quarter of a second: half way
        eng.frames(1);
        const float now = spineAngle(*spine);
        EXPECT_GT(now, last);
        last = now;
    }
    EXPECT_NEAR(animator->transitionWeight(), 0.5f, 0.02f);
    // Half of the way from 0 to 40 degrees.
    EXPECT_NEAR(spineAngle(*spine), 20, 1.0f);
    // 31 frames since the fade began, one more than it needs, so rounding cannot leave it
    // unfinished.
    eng.frames(16);
    EXPECT_FALSE(animator->inTransition());
    EXPECT_EQ(animator->currentStateName(), "B");
    EXPECT_NEAR(spineAngle(*spine), 40, 0.01f);
}

TEST(BlendWeights, OneDimensionalIsLinearBetweenNeighboursAndClampedAtTheEnds) {
    const ClipRef c = held("C", 0);
    // The weights come back in the sorted order, not in the order given here. For x = 2, midway
    // between 1 and 3, the last two children get a half each.
    const Motion m = Motion::blend1D("X", {{c, {1, 0}}, {c, {0, 0}}, {c, {3, 0}}});  // sorted to 0, 1, 3
    struct Case { float x; std::vector<float> w; };
    for (const Case& k : {Case{-1, {1, 0, 0}}, Case{0.25f, {0.75f, 0.25f, 0}}, Case{2, {0, 0.5f, 0.5f}}, Case{5, {0, 0, 1}}}) {
        SCOPED_TRACE(k.x);
        std::vector<float> w;
        blendWeights(m, k.x, 0, w);
        // Asserted rather than expected, because the loop below indexes three weights.
        ASSERT_EQ(w.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(w[i], k.w[i], 1e-5f);
    }
}

TEST(BlendWeights, TwoDimensionalGivesEachChildItsOwnPointAndSumsToOne) {
    const ClipRef c = held("C", 0);
    // A walk by two floats: standing, forward, left, right.
    const Motion m = Motion::blend2D("X", "Y", {{c, {0, 0}}, {c, {0, 1}}, {c, {-1, 1}}, {c, {1, 1}}});
    // On a child's own point that child gets the full weight; midway between two children, such as
    // (0.5, 1) between forward and right, each gets a half.
    struct Case { Vec2 p; std::vector<float> w; };
    const Case cases[] = {
        {{0, 0}, {1, 0, 0, 0}},  {{0, 1}, {0, 1, 0, 0}},     {{-1, 1}, {0, 0, 1, 0}},
        {{1, 1}, {0, 0, 0, 1}},  {{0, 0.5f}, {0.5f, 0.5f, 0, 0}}, {{0.5f, 1}, {0, 0.5f, 0, 0.5f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y);
        std::vector<float> w;
        blendWeights(m, k.p.x, k.p.y, w);
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(w[i], k.w[i], 1e-4f) << "child " << i;
    }
    // Points off the children, one of them far outside, where no exact weights are demanded: only
    // that they sum to one and none is negative, so a blended pose is neither scaled nor inverted.
    for (const Vec2 p : {Vec2(0.3f, 0.7f), Vec2(-2, 3), Vec2(0.9f, -0.4f)}) {
        std::vector<float> w;
        blendWeights(m, p.x, p.y, w);
        EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-5f);
        for (const float v : w) EXPECT_GE(v, 0.0f);
    }
}

TEST_F(Animated, ABlendTreePosesByItsWeights) {
    const Motion m = Motion::blend2D("X", "Y", {{held("Still", 0), {0, 0}}, {held("Bent", 60), {0, 1}}});
    play({{"X", ParameterType::Float}, {"Y", ParameterType::Float}}, {{"Walk", m}});
    // X keeps its starting value, so the blend point is (0, 0.5), midway between the clips: half
    // of 60 degrees.
    animator->setFloat("Y", 0.5f);
    eng.frames(1);
    EXPECT_NEAR(spineAngle(*spine), 30, 0.5f);
    animator->setFloat("Y", 1);
    eng.frames(1);
    EXPECT_NEAR(spineAngle(*spine), 60, 0.01f);
}

// Events of a looping 0.5 s clip at its start, middle and end; each fires once per pass.
TEST_F(Animated, EventsFireOncePerPassHoweverTheFramesFall) {
    struct Case {
        const char* name;
        float frameTime;
        float timeScale;
        int frames;
    };
    const Case cases[] = {
        {"60 fps", 1.0f / 60, 1, 130},
        {"frames jumping over events", 0.3f, 1, 7},
        {"slow motion", 1.0f / 60, 0.1f, 1310},
        {"at the frame cap", 2.0f, 1, 7},  // each frame is cut to a third of a second
        {"slow motion at the frame cap", 2.0f, 0.1f, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one listener, so calls of the previous case would be counted again.
        listener->calls.clear();
        Time::setTimeScale(1);
        play({}, {{"Loop", Motion::clip(held("Loop", 0, 0.5f, true, {{0, "Start"}, {0.25f, "Middle"}, {0.5f, "End"}}))}});
        Time::setTimeScale(c.timeScale);
        double played = 0;
        for (int i = 0; i < c.frames; ++i) {
            eng.frame(c.frameTime);
            // Sums the time the engine really stepped, after the cap and the time scale. Seven
            // frames of 2 s would suggest 14 s and 28 loops, but only about 2.33 s are played,
            // which is 4 loops.
            played += Time::deltaTime();
        }
        SCOPED_TRACE(played);
        const int loops = static_cast<int>(std::floor(played / 0.5));
        // Start fires once as play begins and again at each wrap, End only when a pass is
        // completed. For 130 frames at 60 fps, 2.17 s are played: 4 loops, so 5 starts, 4 middles
        // and 4 ends.
        EXPECT_EQ(listener->count("Start"), loops + 1);
        EXPECT_EQ(listener->count("Middle"), static_cast<int>(std::floor((played - 0.25) / 0.5)) + 1);
        EXPECT_EQ(listener->count("End"), loops);
    }
}

TEST_F(Animated, AClipThatDoesNotLoopFiresItsEventsOnce) {
    play({}, {{"Dive", Motion::clip(held("Dive", 0, 1, false, {{0, "Begin"}, {0.8f, "GoForBallFalse"}, {1, "Over"}}))}});
    // 0.75 s, just short of the event at 0.8.
    eng.frames(45);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Begin"}));
    // Over four seconds in all, long past the clip's end: the event placed exactly at the end
    // still fires, and none repeats.
    eng.frames(200);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"Begin", "GoForBallFalse", "Over"}));
}

TEST_F(Animated, ADisabledAnimatorLeavesTheBonesAndResumesItsState) {
    const ClipRef a = held("A", 0), b = makeClip("Swing", 2, true, {{0, {{B::Spine, {0, 0, 0}}}}, {2, {{B::Spine, {80, 0, 0}}}}});
    play({{"Go", ParameterType::Bool}}, {{"A", Motion::clip(a), {{"B", {{"Go", ConditionMode::If}}, -1, 0}}}, {"B", Motion::clip(b)}});
    animator->setBool("Go", true);
    eng.frames(31);
    ASSERT_EQ(animator->currentStateName(), "B");
    const double time = animator->normalizedTime();
    animator->setEnabled(false);
    spine->setLocalRotation(euler(-10, 5, 0));  // as a ragdoll would leave it
    const Vec3 hipsAt(0.3f, 0.4f, 0.5f);
    hips->setLocalPosition(hipsAt);
    // B has no way out, so this must not move the state either, now or after the animator is
    // enabled again.
    animator->setBool("Go", false);
    eng.frames(30);
    EXPECT_NEAR(glm::dot(spine->localRotation(), euler(-10, 5, 0)), 1.0f, 1e-6f);
    EXPECT_EQ(hips->localPosition(), hipsAt);
    // Compared exactly, since a disabled animator must not advance its time at all.
    EXPECT_EQ(animator->normalizedTime(), time);
    animator->setEnabled(true);
    eng.frames(1);
    EXPECT_EQ(animator->currentStateName(), "B");
    // One frame of 1/60 s in a clip of 2 s adds 0.0083. Catching up on the 30 disabled frames
    // would add another 0.25.
    EXPECT_NEAR(animator->normalizedTime(), time + (1.0 / 60) / 2, 1e-4);
    EXPECT_NEAR(hips->localPosition().y, 1, 1e-5f);  // back on the clip
}

TEST_F(Animated, AStillPoseIsPutBackWhenTheAnimatorIsEnabledAgain) {
    // Stand has a single key, so its pose is the same in every frame. An animator that skipped
    // writing unchanged poses would leave the bent spine as it is after being enabled again.
    play({{"Go", ParameterType::Bool}},
         {{"Stand", Motion::clip(makeClip("Stand", 1, true, {{0, {{B::Spine, {20, 0, 0}}}}})),
           {{"Bend", {{"Go", ConditionMode::If}}, -1, 0}}},
          {"Bend", Motion::clip(held("Bend", 50))}});
    eng.frames(3);
    EXPECT_NEAR(spineAngle(*spine), 20, 0.01f);
    animator->setEnabled(false);
    spine->setLocalRotation(euler(-30, 0, 0));
    eng.frames(2);
    animator->setEnabled(true);
    eng.frames(1);
    EXPECT_NEAR(spineAngle(*spine), 20, 0.01f);
    animator->setBool("Go", true);
    eng.frames(2);
    EXPECT_NEAR(spineAngle(*spine), 50, 0.01f) << "a new state poses at once";
}

TEST_F(Animated, ControllersThatCannotPlayAreRefusedByName) {
    const ClipRef c = held("C", 0);
    struct Case {
        const char* name;
        std::vector<AnimatorParameter> parameters;
        std::vector<AnimatorState> states;
        // The text the message must contain: the name at fault where there is one, so that a
        // broken controller can be traced to its cause.
        const char* says;
    };
    const Case cases[] = {
        {"no states", {}, {}, "no states"},
        {"unknown state", {}, {{"A", Motion::clip(c), {{"Nowhere", {}, -1, 0}}}}, "Nowhere"},
        {"unknown parameter", {}, {{"A", Motion::clip(c), {{"A", {{"Jump", ConditionMode::If}}, -1, 0}}}}, "Jump"},
        {"bool test on a float", {{"Speed", ParameterType::Float}}, {{"A", Motion::clip(c), {{"A", {{"Speed", ConditionMode::If}}, -1, 0}}}}, "Speed"},
        {"blend by a bool", {{"Moving", ParameterType::Bool}}, {{"A", Motion::blend1D("Moving", {{c, {0, 0}}, {c, {1, 0}}})}}, "Moving"},
        {"empty clip", {}, {{"A", Motion::clip(nullptr)}}, "empty clip"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        try {
            // The check happens in the constructor, so a temporary is enough. Reaching the next
            // line means the controller was accepted.
            AnimatorController("Bad", k.parameters, k.states);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(k.says), std::string::npos) << e.what();
        }
    }
    // Keys must be in ascending time, and a clip needs at least one.
    EXPECT_THROW(AnimationClip("Backwards", 1, false, {{0.5f, {}}, {0.2f, {}}}), std::invalid_argument);
    EXPECT_THROW(AnimationClip("Empty", 1, false, {}), std::invalid_argument);
}

TEST_F(Animated, ParameterChangesAndClipEventsAreTraced) {
    std::vector<std::string> lines;
    // Drops everything up to the first space of each line, so the expected texts below start at
    // the second word. The sink holds a reference to `lines`, so it has to be removed before this
    // test returns.
    Trace::setSink([&](const std::string& line) { lines.push_back(line.substr(line.find(' ') + 1)); });
    Trace::setEnabled(true);
    play({{"Moving", ParameterType::Bool}, {"Left", ParameterType::Float}},
         {{"Walk", Motion::clip(held("Walk", 0, 0.5f, true, {{0.25f, "SetAnimLOrR"}}))}});
    animator->setBool("Moving", true);
    animator->setBool("Moving", true);  // no change, no line
    animator->setFloat("Left", 0.5f);
    // A third of a second: past the event at 0.25 s, but short of its next pass at 0.75 s, so it
    // is traced once.
    eng.frames(20);
    Trace::setEnabled(false);
    Trace::setSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"anim \"Figure\" \"Moving\" true", "anim \"Figure\" \"Left\" 0.5",
                                               "animevent \"Figure\" \"SetAnimLOrR\""}));
}

}  // namespace
