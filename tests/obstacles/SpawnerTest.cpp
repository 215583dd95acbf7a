// The round spawner, the pyramids and the player's ball on figures, in the real game scene "2":
// each round's obstacles at their anchors, 0.5 s after they are asked for, one or two by the
// player's level; a pyramid falls whole and stays down; a fever ball goes through a figure.
#include "scenes/GameSceneFixture.h"

#include "engine/Time.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/PyramidPerson.h"
#include "obstacles/RagdollHelper.h"
#include "shot/ParabolaController_Demo.h"

#include <set>

namespace {

using scenes::testing::GameSceneFixture;
using State = RagdollHelper::RagdollState;

// Each test sets a round in ScoreManager, asks for obstacles with GenerateObstacle or
// SetGameLevel, and lets frames run until the delayed spawn has happened. Results are read from
// two sides: the live MoveObstacle components in the scene, and the ScoreManager slots
// Obstacle_obj, Obstacle_obj1, Obs and Pyramids. The ball tests take a flying ball from flyingBall
// and report the contact by hand through touch, so no aiming is involved. The player's level has
// to be set before the spawn is asked for, because it decides between the single and the double
// layout.
struct SpawnerFixture : GameSceneFixture {
    ScoreManager& sm() { return *ScoreManager::_instance; }
    GameManager& gm() { return *GameManager::_instance; }

    // Leaves out objects already marked for destruction, so the count drops as soon as destroy is
    // called and not a frame later.
    std::vector<MoveObstacle*> obstacles() {
        std::vector<MoveObstacle*> live;
        for (MoveObstacle* m : scene().liveComponents<MoveObstacle>())
            if (!m->gameObject().isDestroying()) live.push_back(m);
        return live;
    }
    void clear() {
        for (MoveObstacle* m : obstacles()) engine::destroy(&m->gameObject());
        // Destruction is completed during a frame; after it the ScoreManager slots read as empty
        // and a new request can fill them.
        eng.frames(1);
    }
    // Asks for the round's obstacles and waits until `count` have come (redraws included).
    bool spawnRound(int round, size_t count = 1, float within = 8) {
        // Sets the field directly without SetGameLevel, so obstacles of an earlier round stay;
        // callers that loop over rounds call clear themselves.
        sm().GameLevel = round;
        sm().GenerateObstacle();
        // Gives false on a timeout, which the test for rounds 0 and 6 relies on. The condition is
        // "at least count", so a test that needs an exact number checks it afterwards.
        return eng.runUntil([&] { return obstacles().size() >= count; }, within, scenes::testing::kFrame);
    }
    // The child of `anchor` the object stands on, or -1.
    static int spotOf(const engine::GameObject& obstacle, const engine::Transform& anchor) {
        // Compares world positions within 1e-3 and returns the index of the first child that
        // matches.
        for (int i = 0; i < anchor.childCount(); ++i)
            if (engine::distance(anchor.child(i)->position(), obstacle.transform().position()) < 1e-3f) return i;
        return -1;
    }
    // The player's overall level, set after the match controller has read the stored one.
    void level(int totalLevel) {
        eng.frames(1);
        gm().TotalLevel = totalLevel;
    }
    // Turns seconds into whole frames at 60 per second, so 0.2 s is 12 frames. Rounding keeps a
    // float product just below a whole number from losing a frame.
    void seconds(float s) { eng.frames(static_cast<int>(std::lround(s * 60))); }
    RagdollHelper& helperOf(const engine::GameObject& o) { return *o.getComponent<RagdollHelper>(); }
    engine::GameObject& limbOf(engine::GameObject& figure) {
        // Picks the last rigidbody in the hierarchy, a limb and not the figure's root, so the hit
        // has to find its way from the limb to the figure. The figure needs at least one
        // rigidbody.
        return figure.getComponentsInChildren<engine::Rigidbody>(true).back()->gameObject();
    }
    // The ball's contact with `other`, as the physics step reports it: to both sides.
    void touch(ForceToBall& ball, engine::GameObject& other) {
        engine::Collision c;
        c.gameObject = &other;
        c.collider = other.getComponent<engine::Collider>();
        // The ball hears of the contact first; whatever it changes in itself is already visible
        // when the figure's side is told.
        ball.onCollisionEnter(c);
        engine::Collision back;
        back.gameObject = &ball.gameObject();
        back.collider = ball.getComponent<engine::Collider>();
        // Told to the behaviours on this very object, not to its parents.
        for (engine::Behaviour* b : other.getComponents<engine::Behaviour>()) b->onCollisionEnter(back);
    }
    // Returns the ball that is current now. Once its shot is over GameManager::Ball names another
    // object, and tests compare against this ball's address to notice that.
    ForceToBall& flyingBall() {
        EXPECT_TRUE(waitForBall());
        auto* ball = gm().Ball->getComponent<ForceToBall>();
        gm()._player->getComponent<Player>()->setEnabled(true);  // kicked: the flight runs
        eng.frames(1);
        return *ball;
    }
};

TEST_F(SpawnerFixture, NothingBeforeTheFirstRoundOrAfterTheLast) {
    // The rounds just outside 1 to 5. The wait of 1.5 s is three times the spawn delay, so
    // spawnRound has to run into its timeout.
    for (int round : {0, 6}) {
        SCOPED_TRACE(round);
        EXPECT_FALSE(spawnRound(round, 1, 1.5f));
    }
    // Pyramids are not found by obstacles(); they are scene objects switched on and off, so their
    // active flag is checked instead.
    for (const auto& p : sm().Pyramids) EXPECT_FALSE(p->activeSelf());
}

TEST_F(SpawnerFixture, EachRoundsObstacleComesHalfASecondLaterAtItsAnchor) {
    struct Case {
        int round;
        const char* kind;
    };
    // Round 5 is absent because it raises pyramids, which have a test of their own.
    const Case cases[] = {{1, "F5"}, {2, "F0"}, {3, "F1"}, {4, "F4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        sm().GameLevel = c.round;
        const float asked = engine::Time::time();
        sm().GenerateObstacle();
        ASSERT_TRUE(eng.runUntil([&] { return !obstacles().empty(); }, 8, scenes::testing::kFrame));
        // Only a lower bound: a draw that repeats the last spot costs further half seconds. The
        // small margin absorbs float error in the clock.
        EXPECT_GE(engine::Time::time() - asked, 0.5f - 1e-3f);
        ASSERT_EQ(obstacles().size(), 1u);
        MoveObstacle& m = *obstacles()[0];
        EXPECT_EQ(m.PlayerName, c.kind);
        EXPECT_EQ(sm().Obstacle_obj.get(), &m.gameObject());
        EXPECT_EQ(sm().Obs[static_cast<size_t>(c.round)].get(), &m.gameObject());
        const engine::Transform& anchor = *sm().Obstacle_Position[static_cast<size_t>(c.round)];
        // Rounds 2 and 3 stand on one of the anchor's child spots. Rounds 1 and 4 come at the
        // anchor itself and need both end points set.
        if (c.round == 2 || c.round == 3) {
            EXPECT_GE(spotOf(m.gameObject(), anchor), 0);
        } else {
            EXPECT_LT(engine::distance(m.gameObject().transform().position(), anchor.position()), 0.05f);
            EXPECT_TRUE(m.StartingPoint && m.EndingPoint);
        }
        // Without this the next case's wait would end at once on the obstacle still standing.
        clear();
    }
}

TEST_F(SpawnerFixture, TheSingleLayoutNeverStandsOnTheLastSpotTwice) {
    int last = 0;  // the spawner's starting spot
    std::set<int> seen;
    for (int run = 0; run < 16; ++run) {
        // Rounds alternate 2, 3, 2, 3, so the remembered spot has to carry over between them: if
        // round 2 used spot 1, the following round 3 may use 0 or 2.
        ASSERT_TRUE(spawnRound(2 + run % 2));
        const int spot = spotOf(*sm().Obstacle_obj, *sm().Obstacle_Position[static_cast<size_t>(2 + run % 2)]);
        ASSERT_GE(spot, 0);
        // The single layout draws from spots 0 to 2; spot 3 appears only in the double layout's
        // test.
        EXPECT_LE(spot, 2);
        EXPECT_NE(spot, last);
        seen.insert(spot);
        last = spot;
        clear();
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SpawnerFixture, TheDoubleLayoutPutsTwoOnDifferentSpotsAndRefillsOnlyAnEmptiedSlot) {
    // Level 12 selects the double layout, while the tests that leave the level alone get one
    // obstacle.
    level(12);
    for (int round : {2, 3}) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(spawnRound(round, 2));
        // Runs a little past the second arrival, so that a surplus third obstacle would be
        // counted.
        seconds(0.2f);
        ASSERT_EQ(obstacles().size(), 2u);
        const engine::Transform& anchor = *sm().Obstacle_Position[static_cast<size_t>(round)];
        const int first = spotOf(*sm().Obstacle_obj, anchor);
        const int second = spotOf(*sm().Obstacle_obj1, anchor);
        // The first obstacle draws from spots 0 and 1 and the second from 2 and 3, so the two
        // can't coincide.
        EXPECT_TRUE(first == 0 || first == 1) << first;
        EXPECT_TRUE(second == 2 || second == 3) << second;

        // Both there: a second run brings nothing.
        engine::GameObject* kept = sm().Obstacle_obj.get();
        sm().GenerateObstacle();
        // Four times the spawn delay, enough for an unwanted spawn to show.
        seconds(2);
        EXPECT_EQ(obstacles().size(), 2u);

        // The second emptied: only it comes back.
        engine::destroy(sm().Obstacle_obj1.get());
        eng.frames(1);
        sm().GenerateObstacle();
        ASSERT_TRUE(eng.runUntil([&] { return obstacles().size() == 2; }, 3, scenes::testing::kFrame));
        seconds(1);
        EXPECT_EQ(obstacles().size(), 2u);
        // The same address as before: the occupied slot was left alone while the other was
        // refilled.
        EXPECT_EQ(sm().Obstacle_obj.get(), kept);
        clear();
    }
}

TEST_F(SpawnerFixture, TheDoubleLayoutsSecondRoundFourWalkerSlidesTheOtherWay) {
    level(10);
    ASSERT_TRUE(spawnRound(4, 2));
    EXPECT_EQ(sm().Obstacle_obj->getComponent<MoveObstacle>()->PlayerName, "F4");
    // The second walker is recognised by its own PlayerName and is filed under Obs[1], the entry
    // that round 1's obstacle also uses.
    EXPECT_EQ(sm().Obstacle_obj1->getComponent<MoveObstacle>()->PlayerName, "6");
    EXPECT_EQ(sm().Obs[1].get(), sm().Obstacle_obj1.get());
}

TEST_F(SpawnerFixture, RoundFiveRaisesOnePyramidOrTwoAndNothingMoreOnceTheyStand) {
    struct Case {
        int totalLevel;
        size_t active;
    };
    for (const Case c : {Case{0, 1}, Case{12, 2}}) {
        SCOPED_TRACE(c.totalLevel);
        // Pyramids outlast a case, so the one raised at level 0 has to be lowered before level 12
        // is counted.
        for (const auto& p : sm().Pyramids) p->setActive(false);
        level(c.totalLevel);
        sm().GameLevel = 5;
        sm().GenerateObstacle();
        // Just past the half-second delay.
        seconds(0.6f);
        size_t active = 0;
        for (const auto& p : sm().Pyramids) active += p->activeSelf() ? 1 : 0;
        EXPECT_EQ(active, c.active);
        if (c.active == 2) {
            const engine::Transform& anchor = *sm().Obstacle_Position[5];
            // Also fails if neither pyramid is on a spot, since both would then give -1.
            EXPECT_NE(spotOf(*sm().Pyramids[0], anchor), spotOf(*sm().Pyramids[1], anchor));
            const engine::Vec3 at0 = sm().Pyramids[0]->transform().position();
            // Asking again must not draw new spots for pyramids already standing, so the position
            // is compared with the one saved before.
            sm().GenerateObstacle();
            seconds(0.6f);
            EXPECT_LT(engine::distance(sm().Pyramids[0]->transform().position(), at0), 1e-4f);
        }
    }
}

TEST_F(SpawnerFixture, ARoundChangeTakesTheOldObstaclesAndBringsTheNewOnesOnce) {
    ASSERT_TRUE(spawnRound(1));
    engine::GameObject* old = sm().Obstacle_obj.get();
    sm().GameLevel = 2;
    // One call both removes the old obstacles and asks for the new ones; GenerateObstacle isn't
    // called here.
    sm().SetGameLevel();
    // Falls between the removal and the earliest new spawn at 0.5 s, so the scene has to be empty.
    seconds(0.3f);
    EXPECT_TRUE(obstacles().empty());
    EXPECT_FALSE(sm().Obs[1]);
    // Half a second after the change, or a multiple of it when the draw repeated the last spot.
    ASSERT_TRUE(eng.runUntil([&] { return !obstacles().empty(); }, 5, scenes::testing::kFrame));
    ASSERT_EQ(obstacles().size(), 1u);
    EXPECT_NE(&obstacles()[0]->gameObject(), old);
    seconds(3);
    EXPECT_EQ(obstacles().size(), 1u);
}

// A fever refill still waiting when the round changes spawns too (each waiting spawn places
// its own), so the round has two; the next round change takes both.
TEST_F(SpawnerFixture, ARefillWaitingAcrossARoundChangeLeavesNothingBehindInTheNextRound) {
    ASSERT_TRUE(spawnRound(1));
    engine::destroy(sm().Obstacle_obj.get());  // taken by a fever ball: the refill is asked for
    sm().GenerateObstacle();
    // The refill still has about 0.3 s to wait when the round changes.
    seconds(0.2f);
    sm().GameLevel = 2;
    sm().SetGameLevel();
    seconds(3);
    ASSERT_EQ(obstacles().size(), 2u) << "the refill and the round change both placed one";
    sm().GameLevel = 3;
    sm().SetGameLevel();
    seconds(0.3f);
    EXPECT_TRUE(obstacles().empty()) << "nothing of round 2 is left standing";
    seconds(3);
    // The name tells the round, so an obstacle left from round 2 would be caught here even among
    // new ones.
    for (const MoveObstacle* m : obstacles()) EXPECT_EQ("Obstacle3", m->gameObject().name);
}

TEST_F(SpawnerFixture, APyramidHitFallsWholeAndNeverGetsUp) {
    sm().GameLevel = 5;
    sm().GenerateObstacle();
    seconds(0.6f);
    engine::GameObject* pyramid = nullptr;
    // The spawner chooses which pyramid to raise, so the active one is looked up.
    for (const auto& p : sm().Pyramids)
        if (p->activeSelf()) pyramid = p.get();
    ASSERT_TRUE(pyramid);
    engine::GameObject& top = pyramid->transform().find("Top")->gameObject();
    // Starts the streak above zero so that the moment of its reset can be seen.
    sm().ContinuesShot = 2;
    ForceToBall& ball = flyingBall();
    // One limb of the top figure is hit, yet all three figures have to go down.
    touch(ball, limbOf(top));
    EXPECT_TRUE(ball.isballgettouched);
    EXPECT_TRUE(ball.istouch);  // its flight ended
    EXPECT_EQ(sm().ContinuesShot, 2) << "the shot ends when the next ball comes";
    ASSERT_TRUE(eng.runUntil([&] { return gm().Ball != &ball.gameObject(); }, 2, 1.0f / 60));
    EXPECT_EQ(sm().ContinuesShot, 0) << "a shot stopped by the heap ends the streak";
    for (const char* name : {"Top", "Base0", "Base1"})
        EXPECT_EQ(helperOf(pyramid->transform().find(name)->gameObject()).currentState(), State::ragdolled) << name;
    // The heap falls as ragdolls, then stays where it lies as kinematic scenery.
    const auto limbsKinematic = [&](bool kinematic) {
        // True only if every body has the asked state, so limbsKinematic(false) says that all are
        // simulated, not merely that some are.
        for (engine::Rigidbody* body : pyramid->getComponentsInChildren<engine::Rigidbody>(true))
            if (body->isKinematic() != kinematic) return false;
        return true;
    };
    seconds(1);
    EXPECT_TRUE(limbsKinematic(false));
    seconds(1.5f);  // each figure lies where it fell once it is still, before the heap's 3 s
    EXPECT_TRUE(limbsKinematic(true));
    for (const char* name : {"Top", "Base0", "Base1"})
        EXPECT_LT(pyramid->transform().find(name)->find("Hips")->position().y, 0.5f) << name << " at rest on the ground, not in the air";
    // Goes past the heap's 3 s, when a figure that recovered would have left the ragdolled state.
    seconds(4);
    EXPECT_TRUE(limbsKinematic(true));
    for (const char* name : {"Top", "Base0", "Base1"})
        EXPECT_EQ(helperOf(pyramid->transform().find(name)->gameObject()).currentState(), State::ragdolled) << name;
    EXPECT_TRUE(pyramid->activeSelf());
    // Three figures fell, but the pyramid counts as one knock-down.
    EXPECT_EQ(sm().competitors[Competitor::kPlayer].pyramidKnockDowns, 1);
}

TEST_F(SpawnerFixture, ANormalBallKnocksAnObstacleDownEndsItsFlightAndBreaksTheStreak) {
    ASSERT_TRUE(spawnRound(2));
    seconds(0.6f);
    MoveObstacle& m = *obstacles()[0];
    sm().ContinuesShot = 2;
    ForceToBall& ball = flyingBall();
    touch(ball, limbOf(m.gameObject()));
    touch(ball, limbOf(m.gameObject()));  // a second contact counts for nothing
    EXPECT_EQ(helperOf(m.gameObject()).currentState(), State::ragdolled);
    EXPECT_FALSE(m.ismove);
    EXPECT_TRUE(ball.istouch);
    EXPECT_EQ(sm().ContinuesShot, 2) << "the shot ends when the next ball comes";
    ASSERT_TRUE(eng.runUntil([&] { return gm().Ball != &ball.gameObject(); }, 2, 1.0f / 60));
    EXPECT_EQ(sm().ContinuesShot, 0);
    EXPECT_FALSE(sm().isRagDollTouch);
    // Two contacts were reported and one knock-down is counted.
    EXPECT_EQ(sm().competitors[Competitor::kPlayer].obstacleKnockDowns, 1);
}

TEST_F(SpawnerFixture, AFeverBallTakesAnObstacleAwayPushesItsRagdollAndTheSlotIsRefilled) {
    level(12);
    ASSERT_TRUE(spawnRound(2, 2));
    seconds(0.6f);
    engine::GameObject* const hit = sm().Obstacle_obj.get();
    engine::GameObject* other = sm().Obstacle_obj1.get();
    ForceToBall& ball = flyingBall();
    // Set before the contact, because the handlers decide on it between stopping the ball and
    // letting it through.
    ball.IsFevarBarFull = true;
    touch(ball, limbOf(*hit));
    EXPECT_FALSE(ball.istouch);  // it flies on
    EXPECT_TRUE(sm().isRagDollTouch);
    eng.frames(1);
    EXPECT_FALSE(sm().Obstacle_obj);
    // The hit obstacle is gone; a separate object takes its place as the ragdoll that gets pushed.
    engine::GameObject* funny = scene().find("Funny1");
    ASSERT_TRUE(funny);
    const float z0 = funny->transform().find("Hips")->position().z;
    seconds(0.3f);
    EXPECT_GT(funny->transform().find("Hips")->position().z, z0 + 0.3f);  // pushed on towards the goal
    seconds(0.4f);
    // The test asks for no refill itself; the hit does, and about 0.7 s have passed since.
    ASSERT_TRUE(sm().Obstacle_obj);  // a new one: the hit one was freed above
    EXPECT_EQ(sm().Obstacle_obj1.get(), other);
    EXPECT_EQ(obstacles().size(), 2u);
}

}  // namespace
