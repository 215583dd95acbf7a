// The opponents' shot cycles in the small match scene: the ball placed on its spot, the
// random wait and the kick, the next ball as soon as a shot is over, the two cycles apart, and
// the walk to a new round's distance.
#include "match/MatchFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using engine::GameObject;
using engine::Vec3;
using matchtest::MatchFixture;
using matchtest::MatchOptions;

namespace {

MatchOptions shooting(uint64_t seed = 7) {
    MatchOptions o;
    o.opponentsShoot = true;
    o.seed = seed;
    return o;
}

bool resting(const GameObject& ball) {
    const auto* body = ball.getComponent<engine::Rigidbody>();
    return body && body->isKinematic();
}

TEST(ShotCycle, EachOpponentsBallIsPlacedOnItsSpotOnTheFirstFrame) {
    MatchFixture m(shooting());
    m.score->AI1_playerLevel = 3;  // a later round's ball is 3 faster
    m.frame();
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const std::string name = n == 0 ? "AIFootball0" : "AIFootball1";
        ASSERT_EQ(1, m.countNamed(name));
        GameObject& ball = *m.named(name).front();
        EXPECT_EQ(&ball, n == 0 ? m.ai->AIFootball0.get() : m.ai->AIFootball1.get());
        EXPECT_EQ(m.opponentSpots[n]->position(), ball.transform().position());
        EXPECT_TRUE(resting(ball));
        const auto* flight = ball.getComponent<ParabolaController_Demo>();
        EXPECT_FALSE(flight->enabled());
        EXPECT_EQ(&m.opponentPoints[n][0]->parent()->gameObject(), flight->ParabolaRoot.get());
        EXPECT_FLOAT_EQ(matchtest::kTemplateBallSpeed + (n == 0 ? 0.0f : 3.0f), ball.getComponent<AIForceToBall>()->BallSpeed);
        AIPlayer* kicker = n == 0 ? m.ai0 : m.ai1;
        EXPECT_EQ(&ball, kicker->AIFootball.get());
        EXPECT_FALSE(kicker->enabled()) << "the kicker waits for play to start";
    }
    m.run(1.9f);
    EXPECT_TRUE(resting(*m.ai->AIFootball0) && resting(*m.ai->AIFootball1)) << "nobody kicks during the countdown";
}

// Every shot leaves a whole number of seconds (1, 2 or 3) after its ball was placed, the next
// ball is there in the frame its shot is over, and over many shots all three waits happen.
TEST(ShotCycle, ABallWaitsOneToThreeWholeSecondsAndTheNextComesWhenTheShotIsOver) {
    MatchFixture m(shooting(11));
    std::map<const GameObject*, double> placedAt;
    std::set<long> waits;
    int shots = 0;
    engine::Ref<GameObject> flying;
    while (shots < 14 && engine::Time::timeAsDouble() < 120) {
        GameObject* ball = m.ai->AIFootball0.get();
        if (!placedAt.count(ball)) placedAt[ball] = engine::Time::timeAsDouble();
        m.frame();
        if (ball == m.ai->AIFootball0.get() && !resting(*ball) && flying != ball) {
            flying = ball;
            // The first ball was placed in the countdown; its wait counts from the start of play.
            if (shots > 0) {
                const double wait = engine::Time::timeAsDouble() - placedAt[ball];
                const long whole = std::lround(wait);
                EXPECT_NEAR(static_cast<double>(whole), wait, 2.5 * matchtest::kFrame) << "shot " << shots;
                waits.insert(whole);
            }
            ++shots;
        }
        if (flying && flying->getComponent<AIForceToBall>()->istouch) {
            EXPECT_NE(flying.get(), m.ai->AIFootball0.get()) << "the next ball comes with the hand-over";
            EXPECT_TRUE(resting(*m.ai->AIFootball0));
            flying = nullptr;
        }
    }
    EXPECT_EQ(14, shots);
    EXPECT_EQ((std::set<long>{1, 2, 3}), waits);
}

TEST(ShotCycle, AFinishedOpponentGetsNoNewBallButTheOtherShootsOn) {
    MatchFixture m(shooting());
    m.frame();
    m.score->AI0Completed = true;
    m.run(12);
    EXPECT_EQ(1, m.countNamed("AIFootball0")) << "one shot, then no next ball";
    EXPECT_FALSE(resting(*m.ai->AIFootball0));
    EXPECT_GE(m.countNamed("AIFootball1"), 3) << "opponent 1's cycle goes on";

    // A knock-back still brings a ball, finished or not.
    m.ai->AIFootball0->getComponent<AIForceToBall>()->BallForceWhenhitPlayer();
    EXPECT_EQ(2, m.countNamed("AIFootball0"));
    EXPECT_TRUE(resting(*m.ai->AIFootball0));
}

TEST(ShotCycle, ARoundChangeWalksTheOpponentWithItsWaitingBallToTheNewDistance) {
    MatchFixture m(shooting());
    m.frame();
    GameObject& ball = *m.ai->AIFootball1;
    const Vec3 figureBefore = m.opponents[1]->transform().position();
    const Vec3 otherBefore = m.opponents[0]->transform().position();
    const Vec3 spotBefore = m.opponentSpots[1]->position();
    const Vec3 ballBefore = ball.transform().position();
    m.score->AI1Score = 4;
    m.score->AI1SetPlayerScore(1);
    ASSERT_EQ(1, m.score->AI1_playerLevel);
    EXPECT_TRUE(m.ai->isAI1SetPostiion);
    EXPECT_FALSE(m.ai->isAI0SetPostiion);
    EXPECT_FLOAT_EQ(m.kickerZ[1], m.ai->AI1LevelPositon);

    m.frame();
    EXPECT_FLOAT_EQ(m.kickerZ[1], m.opponentSpots[1]->position().z) << "the spot jumps at once";
    EXPECT_EQ(figureBefore.x, m.opponentSpots[1]->position().x);
    EXPECT_EQ(spotBefore.y, m.opponentSpots[1]->position().y);
    EXPECT_EQ(ballBefore, ball.transform().position()) << "pulled towards where the spot was";
    m.frame();
    EXPECT_GT(ball.transform().position().z, ballBefore.z) << "the ball is pulled after it";
    EXPECT_LT(ball.transform().position().z, m.kickerZ[1]);
    EXPECT_NE(engine::Quat(1, 0, 0, 0), ball.transform().rotation()) << "and rolls";
    const float z = m.opponents[1]->transform().position().z;
    EXPECT_GT(z, figureBefore.z);
    EXPECT_LT(z, m.kickerZ[1]);

    ASSERT_TRUE(m.eng.runUntil([&] { return !m.ai->isAI1SetPostiion; }, 3, matchtest::kFrame));
    const Vec3 target(figureBefore.x, figureBefore.y, m.kickerZ[1]);
    EXPECT_EQ(target, m.opponents[1]->transform().position());
    EXPECT_EQ(Vec3(figureBefore.x, spotBefore.y, m.kickerZ[1]), m.opponentSpots[1]->position());
    if (resting(ball)) {
        EXPECT_EQ(m.opponentSpots[1]->position(), ball.transform().position());
    }
    EXPECT_EQ(otherBefore, m.opponents[0]->transform().position()) << "opponent 0 stays";
}

}  // namespace
