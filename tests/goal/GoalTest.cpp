// The goal trigger and the miss collider.
#include "goal/GoalFixture.h"

#include <gtest/gtest.h>

using namespace goalfx;
using shotfx::kGoalZ;

namespace {

// Markers for a shot that scores. The last one lies one unit past kGoalZ, so the path runs through
// the goal's plane instead of ending on it.
const std::vector<Vec3> kIntoTheGoal{Vec3(0, 1, 0), Vec3(0, 3, 10), Vec3(0, 1, kGoalZ + 1)};

// Filters by clip, so another sound played on the goal's source does not count as a goal cue.
int goalCues(const AudioManager& am) {
    int n = 0;
    for (const auto& v : am.AudSrc_Goal->voices()) n += v.clip == am.Audio_Goal ? 1 : 0;
    return n;
}

}  // namespace

TEST(GoalPost, APlayerGoalIsCreditedOnceEvenWhenTheBallEntersTwice) {
    GoalFixture f;
    f.startMatch();
    EXPECT_FALSE(f.goalEffect->activeSelf());
    f.placeMarkers(kIntoTheGoal);
    f.kick();
    engine::Rigidbody* body = f.body();
    // Waiting on the score rather than a fixed time puts the checks below at the moment of the
    // goal. By then the flight must be off and gravity on.
    ASSERT_TRUE(f.runUntil([&] { return f.sm->PlayerScore > 0; }, 3));
    EXPECT_TRUE(f.goalPost->isGoal);
    EXPECT_TRUE(f.force()->isGoal);
    EXPECT_FALSE(f.flight()->enabled());
    EXPECT_TRUE(body->useGravity());
    EXPECT_EQ(1, goalCues(*f.am));
    EXPECT_TRUE(f.goalEffect->activeSelf());

    // Out of the goal and in again.
    const int entries = f.counter->entries;
    // Two frames outside let the contact end, so that the move back counts as a new entry.
    body->setPosition(Vec3(0, 2, kGoalZ - 3));
    f.frames(2);
    body->setPosition(Vec3(0, 2, kGoalZ));
    f.frames(2);
    // Guards the checks after it: if the second entry never reached the trigger, an unchanged
    // score would prove nothing.
    ASSERT_GT(f.counter->entries, entries);
    EXPECT_EQ(1, f.sm->PlayerScore);
    EXPECT_EQ(1u, f.objectsNamed("ScoreText").size());
    EXPECT_EQ(1, goalCues(*f.am));
}

TEST(GoalPost, TheBonusMakesAMediumImpulseAndTwoPoints) {
    struct Case {
        bool bonus;
        engine::HapticStrength impulse;
        int points;
    };
    // Each case gets its own fixture, since isGoal stays set once the ball has scored. A plain
    // goal gives one point and a light impulse, one with the flag two points and a medium impulse.
    for (const Case c : {Case{false, engine::HapticStrength::Light, 1}, Case{true, engine::HapticStrength::Medium, 2}}) {
        SCOPED_TRACE(c.bonus ? "bonus" : "plain");
        GoalFixture f;
        f.startMatch();
        f.placeMarkers(kIntoTheGoal);
        f.kick();
        f.sm->isRagDollTouch = c.bonus;
        // Drops impulses recorded up to here, so the exact comparison below sees the goal's own
        // impulse alone.
        engine::Haptics::clearRecorded();
        ASSERT_TRUE(f.runUntil([&] { return f.goalPost->isGoal; }, 3));
        EXPECT_EQ(std::vector<engine::HapticStrength>{c.impulse}, engine::Haptics::recorded());
        EXPECT_EQ(c.points, f.sm->PlayerScore);
        // Scoring uses the flag up; left set, it would double the next goal as well.
        EXPECT_FALSE(f.sm->isRagDollTouch);
    }
}

TEST(GoalPost, TheSplashShowsForAFifthOfASecond) {
    GoalFixture f;
    f.startMatch();
    f.placeMarkers(kIntoTheGoal);
    f.kick();
    ASSERT_TRUE(f.runUntil([&] { return f.goalPost->isGoal; }, 3));
    const float scoredAt = engine::Time::time();
    ASSERT_TRUE(f.goalEffect->activeSelf());
    ASSERT_TRUE(f.runUntil([&] { return !f.goalEffect->activeSelf(); }, 1));
    // Both ends of the interval are noticed at frame boundaries, hence the tolerance of two
    // frames.
    EXPECT_NEAR(0.2f, engine::Time::time() - scoredAt, 2 * shotfx::kFrame);
}

TEST(GoalPost, ABallWithoutABallBehaviourScoresForNobody) {
    GoalFixture f;
    f.startMatch();
    engine::Rigidbody* plain = f.plainBall(Vec3(0, 2, kGoalZ - 3));
    plain->setVelocity(Vec3(0, 0, 6));
    // Nothing in the goal itself changes for this ball, so the separate counter is what shows that
    // it arrived.
    ASSERT_TRUE(f.runUntil([&] { return f.counter->entries > 0; }, 2));
    f.frames(2);
    EXPECT_EQ(0, f.sm->PlayerScore);
    EXPECT_FALSE(f.goalPost->isGoal);
    EXPECT_EQ(0, goalCues(*f.am));
}

// The streak is the shot's end's business (BallOutcomeTable), not the wall's.
TEST(MissedCollider, APlayersMissDropsTheBallAndLeavesTheStreakAlone) {
    GoalFixture f;
    f.startMatch();
    // Starting at 2 makes either a reset to 0 or a further increment visible.
    f.sm->ContinuesShot = 2;
    engine::Rigidbody* body = f.body();
    // A waiting ball is kinematic and would not be carried by the velocity that throwAtMiss gives
    // it.
    body->setKinematic(false);
    GoalFixture::throwAtMiss(*body, 5);
    ASSERT_TRUE(f.runUntil([&] { return f.missed->iscollide; }, 1));
    EXPECT_EQ(2, f.sm->ContinuesShot);
    EXPECT_TRUE(body->useGravity());
    const float hitAt = engine::Time::time();
    ASSERT_TRUE(f.runUntil([&] { return !f.missed->iscollide; }, 3));
    EXPECT_NEAR(2.0f, engine::Time::time() - hitAt, 2 * shotfx::kFrame);
}

TEST(MissedCollider, AnyBallLocksItForTwoSecondsForEveryBall) {
    GoalFixture f;
    f.startMatch();
    f.sm->ContinuesShot = 2;
    engine::Rigidbody* other = f.plainBall(Vec3(0, 2, -5));
    // The collider spans z 2 to 8, so z 3 here and 6.5 for the player's ball both hit it, far
    // enough apart that the two balls do not meet.
    GoalFixture::throwAtMiss(*other, 3);
    ASSERT_TRUE(f.runUntil([&] { return f.missed->iscollide; }, 1));
    EXPECT_TRUE(other->useGravity());
    EXPECT_EQ(2, f.sm->ContinuesShot);  // not the player's ball
    const float lockedAt = engine::Time::time();

    // The player's ball arrives within the lockout: no gravity from the collider.
    f.frames(30);
    engine::Rigidbody* mine = f.body();
    mine->setKinematic(false);
    GoalFixture::throwAtMiss(*mine, 6.5f);
    f.frames(30);
    // Proves the second contact fell inside the two-second lockout; otherwise the missing gravity
    // below would mean something else.
    ASSERT_LT(engine::Time::time() - lockedAt, 2.0f);
    EXPECT_GT(mine->position().x, kMissCentre.x - 2.5f);  // it did reach the collider
    EXPECT_EQ(2, f.sm->ContinuesShot);
    EXPECT_FALSE(mine->useGravity());

    // After the lockout the next contact counts again.
    ASSERT_TRUE(f.runUntil([&] { return !f.missed->iscollide; }, 2));
    // The throw first puts the ball back before the collider, so this is a new contact and not the
    // old one continuing.
    GoalFixture::throwAtMiss(*mine, 6.5f);
    ASSERT_TRUE(f.runUntil([&] { return f.missed->iscollide; }, 1));
    EXPECT_EQ(2, f.sm->ContinuesShot);
    EXPECT_TRUE(mine->useGravity());
}
