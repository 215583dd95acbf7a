// An opponent's ball at the goal, at the figures and on the ground, in the small match scene
// with shooting opponents.
#include "match/MatchFixture.h"
#include "scenes/Obstacles.h"

#include <gtest/gtest.h>

#include <optional>

using engine::GameObject;
using engine::Vec3;
using matchtest::MatchFixture;
using matchtest::MatchOptions;

namespace {

// Checks what ends an opponent's shot and what follows from it. A test releases a resting ball
// with kick, then reports a goal entry or a contact by hand to the goalpost or the ball. The
// outcome shows in three places: the scores, the ball's istouch and isGoal flags, and the
// AIFootball0 or AIFootball1 slot, which moves on to a new ball when the shot is handed over. A
// reference to the shot ball therefore has to be taken before the event, not read from the slot
// afterwards.
struct OpponentGoal : ::testing::Test {
    MatchFixture m{[] {
        MatchOptions o;
        o.opponentsShoot = true;
        return o;
    }()};

    void SetUp() override { m.run(2.1f); }  // play has started; both balls rest on their spots

    // Opponent n's resting ball, now flying.
    AIForceToBall& kick(int n) {
        GameObject& ball = *(n == 0 ? m.ai->AIFootball0 : m.ai->AIFootball1);
        // A waiting ball is kinematic. Releasing the body and enabling the flight together make it
        // count as flying; tests that do only one of these, or neither, get other results.
        ball.getComponent<engine::Rigidbody>()->setKinematic(false);
        ball.getComponent<ParabolaController_Demo>()->setEnabled(true);
        // Lets the flight begin before anything is reported to the ball.
        m.frame();
        return *ball.getComponent<AIForceToBall>();
    }
    // Hands the goalpost the ball's collider directly, so the ball scores from wherever it is.
    void enterGoal(AIForceToBall& ball) { m.goalpost->onTriggerEnter(*ball.getComponent<engine::SphereCollider>()); }
    void touchTagged(AIForceToBall& ball, const std::string& tag) {
        // A bare object with just a tag; only the ball is told of the contact.
        GameObject* other = m.scene->createObject("Other");
        other->tag = tag;
        engine::Collision c;
        c.gameObject = other;
        ball.onCollisionEnter(c);
    }
    // A standing walking obstacle ("Target") or the top figure of a pyramid ("PyramindPerson").
    GameObject& figure(const std::string& tag) {
        // Callers run a frame after building a figure and before touching it, so that its
        // components have started.
        if (tag == "Target")
            return *m.scene->instantiate(scenes::obstacleTemplate("Obstacle", "F0"), Vec3(0, 0, 10), engine::Quat(1, 0, 0, 0));
        GameObject& pyramid = scenes::buildPyramid(*m.scene, "Pyramid");
        pyramid.setActive(true);
        return pyramid.transform().find("Top")->gameObject();
    }
    // The ball's contact with a limb of `figure`, told to both sides as the physics step tells it.
    void touch(AIForceToBall& ball, GameObject& figure) {
        // Takes the last rigidbody in the hierarchy, so the figure is hit on a limb and not at its
        // root.
        GameObject& limb = figure.getComponentsInChildren<engine::Rigidbody>(true).back()->gameObject();
        engine::Collision toBall;
        toBall.gameObject = &limb;
        ball.onCollisionEnter(toBall);
        engine::Collision toLimb;
        toLimb.gameObject = &ball.gameObject();
        for (engine::Behaviour* b : limb.getComponents<engine::Behaviour>()) b->onCollisionEnter(toLimb);
    }
    bool goalCuePlayed() const { return m.goalSource->isPlaying(); }
    bool hitPlayed() const { return m.hitSource->isPlaying(); }
};

// The last case renames opponent 1's ball: it scores for nobody and brings no next ball.
TEST_F(OpponentGoal, AGoalInFlightCountsForTheBallsOwnerWithoutCheering) {
    struct Case {
        int opponent;
        const char* name;
        int ai0, ai1;
        bool nextBall;
    };
    // The first field picks whose ball is kicked; the name decides who scores. In the third case
    // opponent 1's ball has a name that belongs to nobody, so both gains are 0.
    const Case cases[] = {{0, "AIFootball0", 1, 0, true}, {1, "AIFootball1", 0, 1, true}, {1, "AIFootball7", 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Scores add up over the cases, so only the gain is compared: opponent 1 already has a
        // goal when the third case starts.
        const int before0 = m.score->AI0Score, before1 = m.score->AI1Score;
        AIForceToBall& ball = kick(c.opponent);
        ball.gameObject().name = c.name;
        // Kept for its address, since the slot may name another ball after the goal.
        const GameObject* shot = &ball.gameObject();
        enterGoal(ball);
        EXPECT_EQ(c.ai0, m.score->AI0Score - before0);
        EXPECT_EQ(c.ai1, m.score->AI1Score - before1);
        EXPECT_EQ(0, m.score->PlayerScore);
        EXPECT_TRUE(ball.isGoal);
        EXPECT_TRUE(ball.istouch) << "the stopped flight handed the ball on";
        EXPECT_TRUE(ball.getComponent<engine::Rigidbody>()->useGravity());
        EXPECT_FALSE(ball.getComponent<ParabolaController_Demo>()->enabled());
        const GameObject* current = c.opponent == 0 ? m.ai->AIFootball0.get() : m.ai->AIFootball1.get();
        EXPECT_EQ(c.nextBall, shot != current) << "the owner's next ball is on its spot";
        EXPECT_FALSE(goalCuePlayed());
        EXPECT_FALSE(m.goalpost->GoalPostEffect->activeSelf()) << "no splash";

        enterGoal(ball);
        // The total gain must still be that of the first entry: 1 in the first two cases and 0 in
        // the third.
        EXPECT_EQ(c.ai0 + c.ai1, m.score->AI0Score + m.score->AI1Score - before0 - before1) << "a ball scores once";
    }
}

TEST_F(OpponentGoal, ABallWhoseFlightHasEndedNeverScores) {
    AIForceToBall& ball = kick(0);
    // Waits for the flight to end by itself, with no goal or figure involved.
    ASSERT_TRUE(m.eng.runUntil([&] { return ball.istouch; }, 5, matchtest::kFrame));
    enterGoal(ball);
    EXPECT_EQ(0, m.score->AI0Score);
}

TEST_F(OpponentGoal, TheKnockDownBonusGoesToTheBallsOpponentAndOtherNamesToOpponent1) {
    struct Case {
        const char* name;
        int competitor;
    };
    const Case cases[] = {{"AIFootball0", Competitor::kOpponent0}, {"AIFootball1", Competitor::kOpponent1},
                          {"Football(Clone)", Competitor::kOpponent1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same ball is renamed each time, so the owner must be worked out from the current
        // name at every call.
        m.ai->AIFootball0->name = c.name;
        EXPECT_EQ(c.competitor, m.ai->AIFootball0->getComponent<AIForceToBall>()->bonusOwner());
    }
    EXPECT_EQ(Competitor::kPlayer, m.game->Ball->getComponent<ForceToBall>()->bonusOwner());
}

TEST_F(OpponentGoal, AnObstacleFigureStopsTheFlightOnceWithTheHitSound) {
    GameObject& obstacle = figure("Target");
    GameObject& pyramid = figure("PyramindPerson");
    // Starts the new figures' components before they are hit.
    m.frame();
    AIForceToBall& ball = kick(0);
    touch(ball, obstacle);
    EXPECT_TRUE(hitPlayed());
    EXPECT_TRUE(ball.isballgettouched);
    EXPECT_TRUE(ball.istouch && ball.isGoal) << "pushed on: it can no longer score";
    EXPECT_TRUE(ball.getComponent<engine::Rigidbody>()->useGravity());
    // Read after the first contact, so a second hand-over would show as a change of this pointer.
    const GameObject* next = m.ai->AIFootball0.get();
    EXPECT_NE(&ball.gameObject(), next);
    const Vec3 v = ball.getComponent<engine::Rigidbody>()->velocity();

    // Silences the first hit, so that isPlaying afterwards can only mean a new one.
    m.hitSource->stop();
    touch(ball, obstacle);
    // A different kind of figure is ignored too: the ball remembers that it was touched, not by
    // what.
    touch(ball, pyramid);
    EXPECT_FALSE(hitPlayed()) << "only the first figure counts";
    EXPECT_EQ(next, m.ai->AIFootball0.get());
    EXPECT_EQ(v, ball.getComponent<engine::Rigidbody>()->velocity());
    EXPECT_EQ(0, m.score->ContinuesShot);
}

TEST_F(OpponentGoal, APyramidFigureHitInFlightEndsTheFlightWithoutAKnockBack) {
    GameObject& pyramid = figure("PyramindPerson");
    m.frame();
    AIForceToBall& flying = kick(1);
    touch(flying, pyramid);
    EXPECT_TRUE(hitPlayed());
    EXPECT_TRUE(flying.istouch && flying.isGoal);
    // The flying ball and its single successor share the name. Two pushes would have given 3.
    EXPECT_EQ(2, m.countNamed("AIFootball1")) << "one next ball: the end-of-flight push's";
    // The push reaches the velocity in the next physics step, so a frame has to pass before it is
    // read.
    m.frame();
    EXPECT_GT(flying.getComponent<engine::Rigidbody>()->velocity().z, 0) << "pushed on, not back";
}

TEST_F(OpponentGoal, APyramidFigureHitAfterTheFlightKnocksTheBallBack) {
    GameObject& pyramid = figure("PyramindPerson");
    m.frame();
    AIForceToBall& ball = *m.ai->AIFootball1->getComponent<AIForceToBall>();
    // The flight component stays off, which is the difference from the previous test and turns the
    // push forward into a knock-back.
    ball.getComponent<engine::Rigidbody>()->setKinematic(false);  // loose, its flight never ran
    touch(ball, pyramid);
    EXPECT_TRUE(ball.istouch && ball.isGoal);
    EXPECT_EQ(2, m.countNamed("AIFootball1"));
    m.frame();
    // Negative z leads away from the goal.
    EXPECT_LT(ball.getComponent<engine::Rigidbody>()->velocity().z, 0);
}

// A pyramid figure falling onto a ball still waiting on its spot does nothing to the ball.
TEST_F(OpponentGoal, AFigureFallingOntoAWaitingBallLeavesIt) {
    GameObject& pyramid = figure("PyramindPerson");
    m.frame();
    AIForceToBall& ball = *m.ai->AIFootball1->getComponent<AIForceToBall>();
    // The ball's body is still kinematic here; releasing it is all that separates this case from
    // the knock-back above.
    touch(ball, pyramid);
    EXPECT_FALSE(ball.isballgettouched);
    EXPECT_FALSE(ball.istouch || ball.isGoal);
    EXPECT_EQ(1, m.countNamed("AIFootball1"));
    EXPECT_FALSE(hitPlayed());
}

TEST_F(OpponentGoal, TheGroundKeepsASpentBallAsSceneryWithItsSound) {
    AIForceToBall& ball = kick(0);
    GameObject& go = ball.gameObject();
    // Added to show that the sound source survives when the other components are stripped.
    go.addComponent<engine::AudioSource>();
    touchTagged(ball, "DrawSurface");
    m.frame();
    ASSERT_TRUE(go.getComponent<AIForceToBall>()) << "a ball that can still score stays in play";
    // Ends the shot by hand. The same ground contact that changed nothing before now turns the
    // ball into scenery.
    ball.ProcessBall();
    touchTagged(ball, "DrawSurface");
    // Component removal takes effect during the frame, so the checks come after it.
    m.frame();
    EXPECT_FALSE(go.getComponent<AIForceToBall>());
    EXPECT_FALSE(go.getComponent<engine::Rigidbody>());
    EXPECT_FALSE(go.getComponent<engine::SphereCollider>());
    EXPECT_FALSE(go.getComponent<ParabolaController_Demo>());
    EXPECT_TRUE(go.getComponent<engine::AudioSource>());
    EXPECT_TRUE(go.isStatic);
    // Only the parts that made it a ball in play are removed; the object itself stays in the
    // scene.
    EXPECT_FALSE(go.isDestroying());
}

}  // namespace
