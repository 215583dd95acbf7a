// What a shot does to the match, by what it touches on its way: the points, whose bonus is
// left standing and the player's streak once the shot is over. Each case kicks a real ball on
// a short flight (it lands in front of the goal unless it scores) and hands it, in order, to
// what it meets, as the physics step would: the posts and the crossbar, the keeper's forearm
// (a miss collider and the gloves), the miss wall, a walking obstacle's limb, a pyramid
// figure's limb, a target figure and the goal. The shot is over when the next ball comes.
#include "shot/ShotFixture.h"

#include "goal/GoalekeeparHit.h"
#include "goal/MissedCollider.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/RagdollperAll.h"
#include "obstacles/TargetHit.h"
#include "opponents/AIForceToBall.h"
#include "scenes/Obstacles.h"
#include "scenes/Targets.h"
#include "targets/Target.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace shotfx;

namespace {

enum class Meets { LeftPost, RightPost, Crossbar, Forearm, MissWall, Walker, Pyramid, Target, Goal };
enum class Kicker { Player, Opponent0 };

constexpr int kStreakBefore = 2;
constexpr int kFeverStreak = 3;  // a fever ball comes after three goals in a row
const std::vector<Vec3> kShortFlight{Vec3(0, 1, 0), Vec3(0, 2, 4), Vec3(0, 0.3f, 8)};

struct OutcomeCase {
    const char* name;
    Kicker kicker;
    bool fever;
    std::vector<Meets> meets;
    int points;                     // for the kicker
    std::optional<int> bonusAfter;  // whose bonus is left standing
    int streakAfter;                // the player's
};

struct OutcomeTable : ShotFixture {
    OutcomeTable() {
        for (const char* bar : {"LeftPost", "RightPost", "Crossbar", "MissWall"}) misses.push_back(bar);
        for (const std::string& name : misses) scene->createObject(name)->addComponent<MissedCollider>();
        forearm = scene->createObject("LeftLowerArm");
        forearm->addComponent<MissedCollider>();
        forearm->addComponent<GoalekeeparHit>();
        // The figures stand well away from the flight: only the contacts handed to them count.
        walker = scene->instantiate(scenes::obstacleTemplate("Obstacle1", "F0"), Vec3(20, 0, 10), engine::Quat(1, 0, 0, 0));
        pyramid = &scenes::buildPyramid(*scene, "Pyramid");
        pyramid->transform().setPosition(Vec3(-20, 0, 10));
        pyramid->setActive(true);
        target = scene->instantiate(scenes::targetFigureTemplate("Target0"), Vec3(0, 0, 40), engine::Quat(1, 0, 0, 0));
    }

    static GameObject& limbOf(GameObject& figure) {
        return figure.getComponentsInChildren<engine::Rigidbody>(true).back()->gameObject();
    }
    static void tell(GameObject& receiver, GameObject& ball) {
        engine::Collision c;
        c.gameObject = &ball;
        c.collider = ball.getComponent<engine::Collider>();
        for (engine::Behaviour* b : receiver.getComponents<engine::Behaviour>()) b->onCollisionEnter(c);
    }
    void meet(Meets what, GameObject& ball) {
        auto& sphere = *ball.getComponent<engine::SphereCollider>();
        switch (what) {
            case Meets::LeftPost: tell(*scene->find("LeftPost"), ball); break;
            case Meets::RightPost: tell(*scene->find("RightPost"), ball); break;
            case Meets::Crossbar: tell(*scene->find("Crossbar"), ball); break;
            case Meets::MissWall: tell(*scene->find("MissWall"), ball); break;
            case Meets::Forearm: tell(*forearm, ball); break;
            case Meets::Walker: tell(limbOf(*walker), ball); break;
            case Meets::Pyramid: tell(limbOf(pyramid->transform().find("Top")->gameObject()), ball); break;
            case Meets::Target: target->getComponent<Target>()->onTriggerEnter(sphere); break;
            case Meets::Goal: goalPost->onTriggerEnter(sphere); break;
        }
        frames(1);
    }
    // A loose opponent's ball in play (dynamic), as one flying past the figures.
    GameObject& opponentBall() {
        GameObject* b = scene->createObject("AIFootball0");
        b->tag = "Ball";
        b->transform().setPosition(Vec3(5, 1, 0));
        b->addComponent<engine::Rigidbody>()->setUseGravity(false);
        b->addComponent<engine::SphereCollider>()->setRadius(kBallRadius);
        b->addComponent<AIForceToBall>();
        frames(1);
        return *b;
    }

    std::optional<int> bonusStanding() const {
        std::optional<int> who;
        for (int c = 0; c < Competitor::kCount; ++c)
            if (sm->competitors[static_cast<size_t>(c)].bonus) who = c;
        return who;
    }

    std::vector<std::string> misses;
    GameObject* forearm = nullptr;
    GameObject* walker = nullptr;
    GameObject* pyramid = nullptr;
    GameObject* target = nullptr;
};

TEST(BallOutcomeTable, WhatAShotTouchesDecidesItsPointsBonusAndTheStreak) {
    using M = Meets;
    constexpr int P = Competitor::kPlayer, O = Competitor::kOpponent0;
    const OutcomeCase cases[] = {
        {"plain goal", Kicker::Player, false, {M::Goal}, 1, {}, 3},
        {"goal off the left post", Kicker::Player, false, {M::LeftPost, M::Goal}, 1, {}, 3},
        {"goal off the right post", Kicker::Player, false, {M::RightPost, M::Goal}, 1, {}, 3},
        {"goal off the crossbar", Kicker::Player, false, {M::Crossbar, M::Goal}, 1, {}, 3},
        {"goal past the diving keeper's forearm", Kicker::Player, false, {M::Forearm, M::Goal}, 1, {}, 3},
        {"saved", Kicker::Player, false, {M::Forearm}, 0, {}, 0},
        {"wide", Kicker::Player, false, {M::MissWall}, 0, {}, 0},
        {"over", Kicker::Player, false, {M::Crossbar, M::MissWall}, 0, {}, 0},
        {"short", Kicker::Player, false, {}, 0, {}, 0},
        {"obstacle knock-down", Kicker::Player, false, {M::Walker}, 0, {}, 0},
        {"pyramid", Kicker::Player, false, {M::Pyramid}, 0, {}, 0},
        {"target then goal", Kicker::Player, false, {M::Target, M::Goal}, 2, {}, 3},
        {"fever ball through a walker then goal", Kicker::Player, true, {M::Walker, M::Goal}, 2, {}, 0},
        {"fever ball through a walker then short", Kicker::Player, true, {M::Walker}, 0, P, 0},
        {"fever ball through a target then goal", Kicker::Player, true, {M::Target, M::Goal}, 2, {}, 0},
        {"opponent: plain goal", Kicker::Opponent0, false, {M::Goal}, 1, {}, kStreakBefore},
        {"opponent: goal off a post", Kicker::Opponent0, false, {M::LeftPost, M::Goal}, 1, {}, kStreakBefore},
        {"opponent: saved", Kicker::Opponent0, false, {M::Forearm}, 0, {}, kStreakBefore},
        {"opponent: wide", Kicker::Opponent0, false, {M::MissWall}, 0, {}, kStreakBefore},
        {"opponent: obstacle knock-down", Kicker::Opponent0, false, {M::Walker}, 0, {}, kStreakBefore},
        {"opponent: pyramid", Kicker::Opponent0, false, {M::Pyramid}, 0, {}, kStreakBefore},
        {"opponent: target then goal", Kicker::Opponent0, false, {M::Target, M::Goal}, 2, {}, kStreakBefore},
        {"opponent: target, no goal", Kicker::Opponent0, false, {M::Target}, 0, O, kStreakBefore},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        OutcomeTable f;
        f.startMatch();
        f.sm->ContinuesShot = c.fever ? kFeverStreak : kStreakBefore;
        const int competitor = c.kicker == Kicker::Player ? P : O;
        GameObject* shot = nullptr;
        if (c.kicker == Kicker::Player) {
            f.force()->IsFevarBarFull = c.fever;
            f.placeMarkers(kShortFlight);
            f.kick();
            f.frames(2);
            shot = f.ball();
        } else {
            shot = &f.opponentBall();
        }
        for (const Meets m : c.meets) f.meet(m, *shot);
        if (c.kicker == Kicker::Player) {
            ASSERT_TRUE(f.runUntil([&] { return f.ball() != shot; }, 3)) << "the next ball never came";
            EXPECT_EQ(c.streakAfter == kFeverStreak, f.force()->IsFevarBarFull) << "a fever ball after three goals in a row, only";
        } else {
            f.frames(60);
        }
        EXPECT_EQ(c.points, f.sm->competitors[static_cast<size_t>(competitor)].score);
        EXPECT_EQ(c.bonusAfter, f.bonusStanding());
        EXPECT_EQ(c.streakAfter, f.sm->ContinuesShot);
    }
}

// A pyramid figure falling onto the ball that waits on its spot is no shot at all.
TEST(BallOutcomeTable, AFigureFallingOntoTheWaitingBallLeavesTheStreak) {
    OutcomeTable f;
    f.startMatch();
    f.sm->ContinuesShot = kStreakBefore;
    GameObject* waiting = f.ball();
    f.meet(Meets::Pyramid, *waiting);
    f.frames(60);
    EXPECT_EQ(waiting, f.ball()) << "no hand-over, no next ball";
    EXPECT_FALSE(f.force()->isballgettouched) << "its shot's one figure is still to come";
    EXPECT_EQ(kStreakBefore, f.sm->ContinuesShot);
    EXPECT_EQ(0, f.sm->competitors[Competitor::kPlayer].pyramidKnockDowns);
}

// A ball that rolls in after the next ball has come still scored: its shot never ended the
// run, which goes on from where it was, not from 0.
TEST(BallOutcomeTable, ABallThatGoesInAfterTheNextBallCameKeepsTheRunGoing) {
    OutcomeTable f;
    f.startMatch();
    f.sm->ContinuesShot = kStreakBefore;
    f.placeMarkers(kShortFlight);
    f.kick();
    f.frames(2);
    GameObject* shot = f.ball();
    f.meet(Meets::RightPost, *shot);
    ASSERT_TRUE(f.runUntil([&] { return f.ball() != shot; }, 3)) << "the next ball never came";
    EXPECT_EQ(0, f.sm->ContinuesShot) << "a shot over without a goal ends the run";
    f.meet(Meets::Goal, *shot);
    EXPECT_EQ(1, f.sm->competitors[Competitor::kPlayer].score);
    EXPECT_EQ(kStreakBefore + 1, f.sm->ContinuesShot);
}

}  // namespace
