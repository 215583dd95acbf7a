// The tween service on tweeny: values and scales over game time with an ease, completion calls,
// delayed calls, cancelling by owner, and owners that go away.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct TweensFixture : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;
    GameObject* owner = nullptr;
    void SetUp() override {
        scene = &eng.loadEmptyScene();
        owner = scene->createObject("Owner");
    }
};

TEST_F(TweensFixture, AValueRunsItsCourseAndEndsExactlyOnItsLastFrame) {
    std::vector<float> seen;
    int completions = 0;
    Tweens::value(owner, 80, 100, 0.5f, Ease::Linear, [&](float v) { seen.push_back(v); }, [&] { ++completions; });
    // 29 of the tween's 30 frames: the value is then near 80 + 20 * 29/30 = 99.33, still short of
    // the target, so no completion is due yet.
    eng.frames(29, kFrame);
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.back(), 100.0f);
    EXPECT_EQ(0, completions);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "a linear tween never stands still";
    eng.frames(1, kFrame);
    EXPECT_FLOAT_EQ(100.0f, seen.back());
    EXPECT_EQ(1, completions);
    eng.frames(10, kFrame);
    EXPECT_EQ(1, completions) << "a finished tween calls back once";
    EXPECT_EQ(0u, Tweens::count());
}

TEST_F(TweensFixture, EasesShapeTheWayAndTheTimeScaleStretchesIt) {
    struct Case {
        Ease ease;
        float atHalf;  // the value at half time of a 0 → 1 tween
    };
    for (const Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::OutQuad, 0.75f}, Case{Ease::InQuad, 0.25f}}) {
        float last = -1;
        Tweens::value(owner, 0, 1, 1.0f, c.ease, [&](float v) { last = v; });
        eng.frames(30, kFrame);
        // The tolerance covers a drift of one frame: around half time each of these curves moves
        // about 1/60 = 0.017 per frame.
        EXPECT_NEAR(c.atHalf, last, 0.02f) << static_cast<int>(c.ease);
        // The tween is only half way and its callback writes to this pass's own variable, so it
        // has to be cancelled before that variable goes out of scope.
        Tweens::cancel(owner);
    }
    Time::setTimeScale(0.5f);
    bool done = false;
    Tweens::delayedCall(owner, 0.5f, [&] { done = true; });
    eng.frames(45, kFrame);  // 0.375 s of game time
    EXPECT_FALSE(done);
    // 65 frames in total make 65/60 * 0.5 = 0.54 s of game time, just past the 0.5 s delay.
    eng.frames(20, kFrame);
    EXPECT_TRUE(done);
    // The scale is set by a static call, not on the fixture's engine, so the test puts it back
    // itself.
    Time::setTimeScale(1);
}

TEST_F(TweensFixture, CancelStopsAnOwnersTweensAndAGoneOwnerTakesThemAlong) {
    GameObject& other = *scene->createObject("Other");
    int ownerCalls = 0, otherDone = 0;
    Tweens::value(owner, 0, 1, 0.5f, Ease::Linear, [&](float) { ++ownerCalls; }, [&] { ADD_FAILURE() << "cancelled"; });
    Tweens::delayedCall(&other, 0.2f, [&] { ++otherDone; });
    eng.frames(3, kFrame);
    const int before = ownerCalls;
    Tweens::cancel(owner);
    eng.frames(40, kFrame);
    EXPECT_EQ(before, ownerCalls);
    EXPECT_EQ(1, otherDone) << "another owner's tween is not touched";

    Tweens::scale(other, Vec3(2), 0.5f, Ease::OutQuad, [&] { ADD_FAILURE() << "its object is gone"; });
    eng.frames(2, kFrame);
    // Two of the tween's 30 frames have run. The 40 that follow go well past its end, so a tween
    // that outlived its object would reach the failing completion.
    destroy(&other);
    eng.frames(40, kFrame);
    EXPECT_EQ(0u, Tweens::count());
}

TEST_F(TweensFixture, AScaleEndsAtItsTargetAndCallbacksMayStartNewTweens) {
    owner->transform().setLocalScale(Vec3(0));
    bool second = false;
    Tweens::scale(*owner, Vec3(1), 0.5f, Ease::OutQuad, [&] {
        Tweens::scale(*owner, Vec3(0), 0.5f, Ease::InQuad, [&] { second = true; });
    });
    eng.frames(30, kFrame);
    EXPECT_FLOAT_EQ(1.0f, owner->transform().localScale().x);
    // The second tween starts from the first one's completion and needs 30 frames of its own; the
    // 31st allows for it not advancing in the frame that starts it.
    eng.frames(31, kFrame);
    EXPECT_TRUE(second);
    EXPECT_FLOAT_EQ(0.0f, owner->transform().localScale().y);
}

}  // namespace
