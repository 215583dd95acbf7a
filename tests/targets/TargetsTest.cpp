// The target figures at the goal and the obstacles' hit colliders, in the small shot scene:
// where the TargetPointSetter places the two figures, which balls knock one down and what
// that does (the ragdoll, the end of the flight, the 2-point goal), the return 2 s later,
// pyramids of targets, and what each kind of ball does to a walking obstacle (TargetHit).
#include "shot/ShotFixture.h"

#include "obstacles/MoveObstacle.h"
#include "obstacles/RagdollHelper.h"
#include "obstacles/TargetHit.h"
#include "opponents/AIForceToBall.h"
#include "scenes/GameLayout.h"
#include "scenes/Obstacles.h"
#include "scenes/Targets.h"
#include "targets/Target.h"
#include "targets/TargetPointSetter.h"

#include <gtest/gtest.h>

#include <set>

using namespace shotfx;

namespace {

// The point count sets the size of the setter's list and the number of points the long placement
// test must see. The split between hanging and standing is written out separately, as i < 5 in the
// constructor and point <= 4 in the pose test, so a change here means checking both.
constexpr int kPoints = 7;  // 0 to 4 hang, 5 and 6 stand
// These names serve twice: as the Animator's bools and as the state names it reports while playing
// them. The pose test also compares the first four letters, "Hang" or "Side", with the kind of
// point.
const char* const kPoses[] = {"Hang0", "Hang1", "Hang2", "Side0", "Side1"};
// A flight from the ball over (0, 3, 10) into the goal.
const std::vector<Vec3> kHigh{Vec3(0, 1, 0), Vec3(0, 3, 10), Vec3(0, 1, kGoalZ + 1)};
// The same at chest height over z = 10, where a walking obstacle stands.
const std::vector<Vec3> kChestHigh{Vec3(0, 1, 0), Vec3(0, 1.3f, 10), Vec3(0, 1, kGoalZ + 1)};
// Same position as the middle marker of kHigh, so a figure whose box is centred here stands in the
// player's flight. Thrown opponents' balls are aimed through it as well.
constexpr Vec3 kInThePath{0, 3, 10};
// Where that flight passes just in front of the goal, as a target at the goal line meets it.
constexpr Vec3 kBeforeTheGoal{0, 1.7f, kGoalZ - 1};

// Adds a TargetPointSetter with seven points and two figures to the shot scene, plus helpers to
// move a figure into a ball's way and to read poses, ragdolls and hit sounds. Figures get their
// pose and place from the setter once frames run, so call placeBoth() or startMatch() before
// moveIntoPath().
class TargetFixture : public ShotFixture {
public:
    explicit TargetFixture(uint64_t seed = 7) {
        // The base constructor has already seeded 7 and built its scene, so this seed governs just
        // the draws made from here on, among them the setter's choice of points.
        engine::Random::seed(seed);
        GameObject* setterObject = scene->createObject("TargetPointSetter");
        setter = setterObject->addComponent<TargetPointSetter>();
        for (int i = 0; i < kPoints; ++i) {
            GameObject* point = scene->createObject("TargetPoint" + std::to_string(i));
            // The points run from x = -6 to x = 6 in steps of 2, the first five at height 3 and
            // the last two on the ground. At z = 30 they lie beyond the last flight marker at z =
            // 21, so a figure on its point is out of the flight path until a test moves it.
            point->transform().setPosition(Vec3(-6.0f + 2.0f * static_cast<float>(i), i < 5 ? 3.0f : 0.0f, 30));
            point->transform().setRotation(engine::euler(0, 180, 0));
            setter->_points.emplace_back(&point->transform());
        }
        for (int n = 0; n < 2; ++n) {
            figures[n] = scene->instantiate(scenes::targetFigureTemplate("Target" + std::to_string(n)), Vec3(0), engine::Quat(1, 0, 0, 0));
            // Figures start switched off, so a test can tell the setter's first placement by their
            // becoming active.
            figures[n]->setActive(false);
        }
        setter->_target = figures[0];
        setter->_target1 = figures[1];
    }

    Target& target(int n) const { return *figures[n]->getComponent<Target>(); }
    engine::BoxCollider& box(int n) const { return *figures[n]->getComponent<engine::BoxCollider>(); }
    // Collects the pose bools that are on rather than stopping at the first, so a bool left over
    // from an earlier placement shows up as a second entry.
    std::vector<std::string> posesOn(int n) const {
        std::vector<std::string> on;
        for (const char* pose : kPoses)
            if (figures[n]->getComponent<engine::Animator>()->getBool(pose)) on.push_back(pose);
        return on;
    }
    // The index of the point figure n stands on, or -1.
    int pointOf(int n) const {
        // The points are at least 2 units apart, so the small tolerance can match one of them at
        // most. A figure shifted by moveIntoPath() to one of the path constants matches none and
        // yields -1.
        for (int i = 0; i < kPoints; ++i)
            if (engine::distance(setter->_points[static_cast<size_t>(i)]->position(), figures[n]->transform().position()) < 1e-4f) return i;
        return -1;
    }
    // Both figures placed (the frame after the first).
    void placeBoth() { frames(2); }
    // Figure n moved into the flight path, its box around `at`.
    void moveIntoPath(int n, const Vec3& at = kInThePath) {
        // The box centre sits at a different height for each kind of pose, so it is taken off the
        // target height. For at.y = 3 a hanging figure (centre -0.08) goes to y = 3.08 and a
        // standing one (centre 0.8) to y = 2.2; either way the box is centred on the path.
        figures[n]->transform().setPosition(at - Vec3(0, box(n).center().y, 0));
    }
    // Rounding matters: 2.1f * 60 comes out just below 126, and plain truncation would step 125
    // frames.
    void seconds(float s) { frames(static_cast<int>(std::lround(s * 60))); }
    int ragdolls() const { return static_cast<int>(objectsNamed("TargetRagdoll").size()); }
    int hitCues() const {
        int n = 0;
        // Filters by clip, so other sounds played on the same source do not count as hits.
        for (const auto& v : am->AudTarget->voices()) n += v.clip == am->AudioTargetHit ? 1 : 0;
        return n;
    }
    // A floating "Ball" that flies through `at` along +z: of the kind `Behaviour`, named `name`.
    template <class Behaviour>
    GameObject* throwThrough(const Vec3& at, const std::string& name, const std::string& tag = "Ball") {
        GameObject* b = scene->createObject(name);
        b->tag = tag;
        // Starts 2 units short of the target point; at 8 units per second the ball's centre gets
        // there after 0.25 s, about 15 frames.
        b->transform().setPosition(at - Vec3(0, 0, 2));
        auto* body = b->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        b->addComponent<engine::SphereCollider>()->setRadius(kBallRadius);
        // With void the ball has the tag, body and collider but no shot behaviour, which gives the
        // case of a ball that belongs to nobody.
        if constexpr (!std::is_same_v<Behaviour, void>) b->addComponent<Behaviour>();
        // The new components get one frame before the ball is set moving. The ball is returned
        // while still short of the target, so a caller can change its state or speed before it
        // arrives.
        frames(1);
        body->setVelocity(Vec3(0, 0, 8));
        return b;
    }

    TargetPointSetter* setter = nullptr;
    // The index matches the setter's slots: 0 is placed by Target0() and 1 by Target1(). A
    // knocked-down figure is switched off and later reused, so these pointers hold across a
    // knock-down.
    GameObject* figures[2] = {nullptr, nullptr};
};

// ---- placement ----

TEST(TargetPlacement, TheFirstPlacementComesTheFrameAfterTheFirstAndNeverTakesPointZero) {
    // The points are drawn at random, so one seed would prove little; a fresh scene per seed
    // repeats the first placement 40 times.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        TargetFixture f(seed);
        f.frames(1);
        EXPECT_FALSE(f.figures[0]->activeSelf());
        f.frames(1);
        ASSERT_TRUE(f.figures[0]->activeSelf() && f.figures[1]->activeSelf()) << "seed " << seed;
        EXPECT_NE(0, f.pointOf(0)) << "seed " << seed;
        EXPECT_NE(0, f.pointOf(1)) << "seed " << seed;
        EXPECT_NE(f.pointOf(0), f.pointOf(1)) << "seed " << seed;
        // The setter's own record must agree with where the figure really stands, because the
        // return test relies on that record once a figure has been moved off its point.
        EXPECT_EQ(f.pointOf(0), f.setter->lastPointOf0());
        EXPECT_EQ(f.pointOf(1), f.setter->lastPointOf1());
    }
}

// Places the two figures in turn, 100 times each, and checks that pose, box height and animation
// agree with the kind of point drawn.
TEST(TargetPlacement, HangingPointsHangAndStandingPointsStandWithTheirBoxes) {
    TargetFixture f;
    f.placeBoth();
    std::set<std::string> seen;
    for (int placement = 0; placement < 200; ++placement) {
        const int n = placement % 2;
        n == 0 ? f.setter->Target0() : f.setter->Target1();
        // The animator needs a frame to enter the state for the newly set bool; the state name is
        // read further down.
        f.frames(1);
        const int point = f.pointOf(n);
        ASSERT_GE(point, 0);
        const std::vector<std::string> on = f.posesOn(n);
        // Exactly one bool may be on, which also proves that the pose of the previous placement
        // was cleared.
        ASSERT_EQ(1u, on.size()) << "placement " << placement;
        seen.insert(on[0]);
        const bool hanging = point <= 4;
        EXPECT_EQ(hanging ? "Hang" : "Side", on[0].substr(0, 4)) << "point " << point;
        EXPECT_FLOAT_EQ(hanging ? -0.08f : 0.8f, f.box(n).center().y) << "point " << point;
        EXPECT_EQ(0, f.box(n).center().x);
        EXPECT_EQ(0, f.box(n).center().z);
        // The animation plays the pose whose bool is set.
        EXPECT_EQ(on[0], f.figures[n]->getComponent<engine::Animator>()->currentStateName());
    }
    EXPECT_EQ(5u, seen.size()) << "every pose comes up";
}

TEST(TargetPlacement, AFigureNeverTakesItsOwnLastPointNorTheOthers) {
    TargetFixture f;
    f.placeBoth();
    std::set<int> points;
    for (int placement = 0; placement < 300; ++placement) {
        // Figure 1 is placed on every third turn and figure 0 on the other two, so the test covers
        // both the same figure placed twice running and a change of figure.
        const int n = placement % 3 == 0 ? 1 : 0;
        // Both points are read before the placement: the figure's own point is about to change,
        // and the other's is the one that must stay excluded.
        const int own = f.pointOf(n), other = f.pointOf(1 - n);
        n == 0 ? f.setter->Target0() : f.setter->Target1();
        const int now = f.pointOf(n);
        EXPECT_NE(own, now) << "placement " << placement;
        EXPECT_NE(other, now) << "placement " << placement;
        EXPECT_FALSE(f.target(n).isGoal);
        points.insert(now);
    }
    // Point 0 has to turn up here too, so its exclusion applies to the first placement and not to
    // later ones.
    EXPECT_EQ(static_cast<size_t>(kPoints), points.size());
}

// ---- the trigger ----

TEST(TargetTrigger, APlayersShotThroughAFigureKnocksItDownEndsTheFlightAndScoresTwo) {
    TargetFixture f;
    f.startMatch();
    f.placeMarkers(kHigh);
    // The box is centred at z = 19, while the goal trigger's front face is at z = 19.5. The ball
    // therefore meets the figure first, and the knock-down is on record before the goal is
    // counted.
    f.moveIntoPath(0, kBeforeTheGoal);
    const Vec3 stood = f.figures[0]->transform().position();
    f.kick();
    f.frames(1);
    // The kick gives an impulse of its own. Clearing after its frame leaves the knock-down's
    // Medium impulse as the single entry expected below.
    engine::Haptics::clearRecorded();
    ForceToBall* ball = f.force();
    ASSERT_TRUE(f.runUntil([&] { return !f.figures[0]->activeSelf(); }, 3));
    EXPECT_TRUE(f.target(0).isGoal);
    EXPECT_TRUE(f.sm->isRagDollTouch);
    EXPECT_FALSE(ball->getComponent<ParabolaController_Demo>()->enabled());  // out of its flight
    EXPECT_TRUE(ball->istouch);                                               // and pushed on
    EXPECT_TRUE(ball->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_EQ(std::vector<engine::HapticStrength>{engine::HapticStrength::Medium}, engine::Haptics::recorded());
    EXPECT_EQ(1, f.hitCues());
    EXPECT_EQ(1, f.sm->competitors[Competitor::kPlayer].targetKnockDowns);
    ASSERT_EQ(1, f.ragdolls());
    GameObject* ragdoll = f.objectsNamed("TargetRagdoll")[0];
    const Vec3 cloned = ragdoll->transform().position();
    // Sideways distance and height are compared separately, with a wider margin for height, since
    // the ragdoll begins to fall as soon as it is in the scene.
    EXPECT_LT(engine::distance(Vec3(cloned.x, 0, cloned.z), Vec3(stood.x, 0, stood.z)), 0.05f);  // where the figure was
    EXPECT_NEAR(stood.y, cloned.y, 0.1f);

    // The ball goes on into the goal: the knock-down makes it a 2-point goal.
    ASSERT_TRUE(f.runUntil([&] { return f.sm->PlayerScore > 0; }, 2));
    EXPECT_EQ(2, f.sm->PlayerScore);
    // The flag is used up by the goal it doubled, so the next goal does not inherit the 2 points.
    EXPECT_FALSE(f.sm->isRagDollTouch);
}

// Follows one ragdoll through its life, measured from its appearance: at 0.5 s it has moved back
// and dropped, at 1.6 s its body and collider are gone, and at 4.1 s the object itself is gone.
TEST(TargetTrigger, TheRagdollFallsPushedBackThenLeavesThePhysicsAndTheScene) {
    TargetFixture f;
    f.startMatch();
    f.moveIntoPath(0);
    const Vec3 stood = f.figures[0]->transform().position();
    f.throwThrough<AIForceToBall>(kInThePath, "AIFootball0");
    ASSERT_TRUE(f.runUntil([&] { return f.ragdolls() == 1; }, 1));
    GameObject* ragdoll = f.objectsNamed("TargetRagdoll")[0];
    f.seconds(0.5f);
    EXPECT_GT(ragdoll->transform().position().z, stood.z + 0.1f) << "pushed away from the kickers";
    EXPECT_LT(ragdoll->transform().position().y, stood.y - 0.3f) << "falling";
    f.seconds(1.1f);
    EXPECT_FALSE(ragdoll->getComponent<engine::Rigidbody>()) << "down: out of the physics";
    EXPECT_FALSE(ragdoll->getComponent<engine::Collider>());
    f.seconds(2.5f);
    EXPECT_EQ(0, f.ragdolls());
}

// Runs one thrown ball per case in a fresh scene. The flag column picks the score flag to inspect;
// in the cases that must not knock down it names a flag that has to stay false.
TEST(TargetTrigger, OnlyBallsThatCanStillScoreKnockAFigureDown) {
    struct Case {
        const char* what;
        std::function<GameObject*(TargetFixture&)> ball;
        bool knocksDown;
        bool* (*flag)(ScoreManager&);
    };
    const auto ai0 = [](ScoreManager& sm) { return &sm.is_AI0RagDollTouch; };
    // Opponent 1's flag also covers balls with an unfamiliar name: "Stray" is credited here, so
    // only the name "AIFootball0" among these cases leads to opponent 0.
    const auto ai1 = [](ScoreManager& sm) { return &sm.is_AI1RagDollTouch; };
    const std::vector<Case> cases = {
        {"opponent 0's ball", [](TargetFixture& f) { return f.throwThrough<AIForceToBall>(kInThePath, "AIFootball0"); }, true, ai0},
        {"opponent 1's ball", [](TargetFixture& f) { return f.throwThrough<AIForceToBall>(kInThePath, "AIFootball1"); }, true, ai1},
        {"an opponent's ball of another name",
         [](TargetFixture& f) { return f.throwThrough<AIForceToBall>(kInThePath, "Stray"); }, true, ai1},
        {"an opponent's spent ball",
         [](TargetFixture& f) {
             GameObject* b = f.throwThrough<AIForceToBall>(kInThePath, "AIFootball0");
             // Set after the throw but before the ball covers its last 2 units, so it reaches the
             // figure already spent.
             b->getComponent<AIForceToBall>()->isGoal = true;
             return b;
         },
         false, ai0},
        {"a ball of nobody's kind", [](TargetFixture& f) { return f.throwThrough<void>(kInThePath, "PlainBall"); }, false, ai0},
        {"an untagged opponent's ball",
         [](TargetFixture& f) { return f.throwThrough<AIForceToBall>(kInThePath, "AIFootball0", "Untagged"); }, false, ai0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TargetFixture f;
        f.startMatch();
        f.moveIntoPath(0);
        engine::Haptics::clearRecorded();
        GameObject* ball = c.ball(f);
        // In 0.6 s an undisturbed ball covers 4.8 units and ends 2.8 beyond the box centre. The
        // wait also stays below the 2 s return, so a figure that was hit is still down when
        // checked.
        f.seconds(0.6f);  // through the box and out
        EXPECT_EQ(c.knocksDown, !f.figures[0]->activeSelf());
        EXPECT_EQ(c.knocksDown ? 1 : 0, f.ragdolls());
        EXPECT_EQ(c.knocksDown, *c.flag(*f.sm));
        EXPECT_FALSE(f.sm->isRagDollTouch);
        EXPECT_EQ(c.knocksDown ? 1 : 0, f.hitCues());
        EXPECT_TRUE(engine::Haptics::recorded().empty()) << "no impulse for an opponent's ball";
        if (c.knocksDown) {
            EXPECT_TRUE(ball->getComponent<engine::Rigidbody>()->useGravity()) << "out of its flight";
        }
    }
}

TEST(TargetTrigger, APlayersBallThatHasScoredPassesThrough) {
    TargetFixture f;
    f.startMatch();
    f.placeMarkers(kHigh);
    f.moveIntoPath(0);
    f.kick();
    // Marked as scored before the next frame is stepped, so the ball is already out of play when
    // it reaches the figure.
    f.force()->isGoal = true;
    // The ball may be destroyed while the test waits. The Ref then reads as empty, where a plain
    // pointer would dangle, and the wait accepts either ending.
    const engine::Ref<ParabolaController_Demo> flight(f.flight());
    ASSERT_TRUE(f.runUntil([&] { return !flight || !flight->enabled(); }, 3));
    EXPECT_TRUE(f.figures[0]->activeSelf());
    EXPECT_EQ(0, f.ragdolls());
    EXPECT_FALSE(f.sm->isRagDollTouch);
    EXPECT_FALSE(f.target(0).isGoal);
    EXPECT_EQ(0, f.hitCues());
}

TEST(TargetTrigger, ASlowBallKnocksTheFigureDownOnceOnItsWayThroughTheBox) {
    TargetFixture f;
    f.startMatch();
    f.moveIntoPath(0);
    GameObject* ball = f.throwThrough<AIForceToBall>(kInThePath, "AIFootball0");
    auto* body = ball->getComponent<engine::Rigidbody>();
    body->setVelocity(Vec3(0, 0, 1));  // about a second in the box
    // Shorter than the 2 s return, so the figure cannot be back yet, and long enough for repeated
    // overlap to produce a second ragdoll or sound if the hit were not limited to one.
    f.seconds(1.5f);
    EXPECT_FALSE(f.figures[0]->activeSelf());
    EXPECT_EQ(1, f.ragdolls());
    EXPECT_EQ(1, f.hitCues());
    EXPECT_EQ(1, f.sm->competitors[Competitor::kOpponent0].targetKnockDowns);
}

// ---- coming back ----

TEST(TargetReturn, AKnockedDownFigureComesBackTwoSecondsLaterOnANewPoint) {
    TargetFixture f;
    f.startMatch();
    f.moveIntoPath(0);
    // Taken from the setter's record because moveIntoPath() has already moved figure 0 off its
    // point, so pointOf(0) would give -1 here.
    const int own = f.setter->lastPointOf0(), other = f.setter->lastPointOf1();
    f.throwThrough<AIForceToBall>(kInThePath, "AIFootball1");
    ASSERT_TRUE(f.runUntil([&] { return !f.figures[0]->activeSelf(); }, 1));
    const double downAt = engine::Time::timeAsDouble();
    ASSERT_TRUE(f.runUntil([&] { return f.figures[0]->activeSelf(); }, 3));
    // runUntil() notices a change only at a frame boundary, hence the margin of one and a half
    // frames, or 0.025 s.
    EXPECT_NEAR(2.0, engine::Time::timeAsDouble() - downAt, 1.5 * kFrame);
    EXPECT_FALSE(f.target(0).isGoal);
    EXPECT_NE(own, f.pointOf(0));
    EXPECT_NE(other, f.pointOf(0));
    EXPECT_EQ(other, f.pointOf(1)) << "the other figure stays where it is";
    EXPECT_EQ(1u, f.posesOn(0).size());
}

// The second figure falls roughly 1.2 s after the first. When the first wait ends both figures
// return, so the second has been away for about 0.8 s instead of 2 s.
TEST(TargetReturn, TwoKnockDownsWithinTwoSecondsComeBackWithTheFirstWait) {
    TargetFixture f;
    f.startMatch();
    f.moveIntoPath(0);
    f.moveIntoPath(1, kInThePath + Vec3(3, 0, 0));
    f.throwThrough<AIForceToBall>(kInThePath, "AIFootball0");
    ASSERT_TRUE(f.runUntil([&] { return !f.figures[0]->activeSelf(); }, 1));
    const double firstDown = engine::Time::timeAsDouble();
    f.seconds(1);
    f.throwThrough<AIForceToBall>(kInThePath + Vec3(3, 0, 0), "AIFootball1");
    ASSERT_TRUE(f.runUntil([&] { return !f.figures[1]->activeSelf(); }, 1));
    const double secondDown = engine::Time::timeAsDouble();

    ASSERT_TRUE(f.runUntil([&] { return f.figures[0]->activeSelf(); }, 3));
    EXPECT_NEAR(2.0, engine::Time::timeAsDouble() - firstDown, 1.5 * kFrame);
    EXPECT_TRUE(f.figures[1]->activeSelf()) << "back with the first wait";
    EXPECT_LT(engine::Time::timeAsDouble() - secondDown, 1.5);
    // The second wait ends and finds both in play: nothing moves.
    const int p0 = f.pointOf(0), p1 = f.pointOf(1);
    // The second figure's own 2 s wait has about 1.2 s left at this point, so 1.5 s covers its
    // end. Waiting much longer would let the first ragdoll leave the scene and spoil the count of
    // two below.
    f.seconds(1.5f);
    EXPECT_EQ(p0, f.pointOf(0));
    EXPECT_EQ(p1, f.pointOf(1));
    EXPECT_EQ(2, f.ragdolls());
}

// ---- pyramids of targets ----

struct TargetPyramid : TargetFixture {
    TargetPyramid() {
        for (int i = 0; i < 3; ++i) {
            // The members stand at x = -1.5, 0 and 1.5. Lowering them by 0.8, the centre height of
            // a standing box, puts the middle one, member 1, squarely in the path at y = 3.
            const Vec3 at = kInThePath + Vec3(-1.5f + 1.5f * static_cast<float>(i), 0, 0) - Vec3(0, 0.8f, 0);
            members[i] = scene->instantiate(scenes::targetFigureTemplate("PyramidTarget" + std::to_string(i)), at,
                                            engine::euler(0, 180, 0));
            members[i]->getComponent<Target>()->isonPyramid = true;
        }
        // Each member lists the other two, so the whole group can be reached from whichever one is
        // hit.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (i != j) members[i]->getComponent<Target>()->SupportedActors.emplace_back(members[j]);
    }
    int standing() const {
        int n = 0;
        for (GameObject* m : members) n += m->activeSelf() ? 1 : 0;
        return n;
    }
    GameObject* members[3] = {};
};

TEST(TargetPyramidTest, ThePlayersBallBringsTheWholePyramidDownForGood) {
    TargetPyramid f;
    f.startMatch();
    f.placeMarkers(kHigh);
    f.kick();
    ASSERT_TRUE(f.runUntil([&] { return f.standing() < 3; }, 3));
    // Checked in the same frame in which the first member was seen down, so the three must fall
    // together and not one after another.
    EXPECT_EQ(0, f.standing());
    EXPECT_EQ(3, f.ragdolls());
    EXPECT_TRUE(f.sm->isRagDollTouch);
    EXPECT_TRUE(f.figures[0]->activeSelf() && f.figures[1]->activeSelf()) << "the placed figures are not touched";
    // Longer than the 2 s after which a placed figure would be back.
    f.seconds(3);
    EXPECT_EQ(0, f.standing()) << "a pyramid figure is not placed again";
}

TEST(TargetPyramidTest, AnOpponentsBallKnocksDownOnlyTheFigureItWentThrough) {
    TargetPyramid f;
    f.startMatch();
    f.throwThrough<AIForceToBall>(kInThePath, "AIFootball0");
    ASSERT_TRUE(f.runUntil([&] { return f.standing() < 3; }, 1));
    // Gives the neighbours 18 frames in which they would fall if the hit were passed on.
    f.seconds(0.3f);
    EXPECT_FALSE(f.members[1]->activeSelf());
    EXPECT_TRUE(f.members[0]->activeSelf());
    EXPECT_TRUE(f.members[2]->activeSelf());
    EXPECT_EQ(1, f.ragdolls());
    EXPECT_TRUE(f.sm->is_AI0RagDollTouch);
    f.seconds(2.5f);
    EXPECT_FALSE(f.members[1]->activeSelf()) << "the setter places only its own two figures";
    EXPECT_EQ(2, f.standing());
}

// ---- the obstacles' hit colliders ----

struct ObstacleHit : TargetFixture {
    ObstacleHit() {
        // Cleared before the first frame, so the setter has nothing to place and both figures
        // remain switched off.
        setter->_target = nullptr;  // no targets in the way
        setter->_target1 = nullptr;
        // Stands below the middle marker of kChestHigh, (0, 1.3, 10), so a kick along those
        // markers runs into it.
        obstacle = scene->instantiate(scenes::obstacleTemplate("Obstacle2", "F0"), Vec3(0, 0, 10), engine::euler(0, 180, 0))
                       ->getComponent<MoveObstacle>();
        // As in the game scene: balls fly through fallen figures and the copies a fever ball leaves.
        using namespace scenes::layout;
        scene->physics().ignoreLayerCollision(kBallLayer, kFallenLayer);
        // The earlier build function is copied into the lambda. Calling gm->Template_ball.build
        // from inside would call this wrapper again without end. The wrapper must be installed
        // before startMatch(), since balls made earlier would lack the layer.
        gm->Template_ball.build = [inner = gm->Template_ball.build](GameObject& root) {
            inner(root);
            root.layer = kBallLayer;
            // The ball's sweep works with its own layer mask, so the physics rule above does not
            // cover it; the bit for fallen figures has to be cleared here too.
            root.getComponent<DontGoThroughThings>()->layerMask &= ~(1u << kFallenLayer);
        };
    }
    engine::GameObject& limb() const {
        // Takes the first body that carries a TargetHit; one limb is enough, as a hit on it counts
        // for the whole obstacle.
        for (engine::Rigidbody* body : obstacle->gameObject().getComponentsInChildren<engine::Rigidbody>(true))
            if (body->gameObject().getComponent<TargetHit>()) return body->gameObject();
        return obstacle->gameObject();
    }
    // A contact of `ball` with a limb, told to both sides as the physics step tells it.
    void touch(GameObject& ball) {
        engine::Collision toBall;
        toBall.gameObject = &limb();
        // The ball's behaviours hear of the contact first and the limb second. The call is direct,
        // so the outcome does not depend on where the ball is at that moment.
        for (engine::Behaviour* b : ball.getComponents<engine::Behaviour>()) b->onCollisionEnter(toBall);
        engine::Collision toLimb;
        toLimb.gameObject = &ball;
        limb().getComponent<TargetHit>()->onCollisionEnter(toLimb);
    }
    bool down() const { return obstacle->getComponent<RagdollHelper>()->ragdolled(); }
    MoveObstacle* obstacle = nullptr;
};

TEST(ObstacleHitTest, EveryLimbOfAWalkingObstacleIsItsHitCollider) {
    ObstacleHit f;
    int limbs = 0;
    for (engine::Rigidbody* body : f.obstacle->gameObject().getComponentsInChildren<engine::Rigidbody>(true)) {
        // Bodies without the "Target" tag are passed over; the tagged ones must number 11 and lead
        // back to this same obstacle.
        if (body->gameObject().compareTag("Target")) {
            ++limbs;
            const auto* hit = body->gameObject().getComponent<TargetHit>();
            ASSERT_TRUE(hit);
            EXPECT_EQ(f.obstacle, hit->_mov.get());
        }
    }
    EXPECT_EQ(11, limbs);
}

TEST(ObstacleHitTest, ANormalBallKnocksTheObstacleOverOnceEndsItsFlightAndBreaksTheStreak) {
    ObstacleHit f;
    f.startMatch();
    f.frames(40);  // the obstacle has blinked in
    f.placeMarkers(kChestHigh);
    // A streak other than zero is needed to see the reset: it must still be 2 right after the hit
    // and drop to 0 once the next ball is there.
    f.sm->ContinuesShot = 2;
    f.kick();
    f.frames(1);
    engine::Haptics::clearRecorded();  // the kick's own light impulse
    ForceToBall* ball = f.force();
    ASSERT_TRUE(f.runUntil([&] { return f.obstacle->ishitted; }, 3));
    EXPECT_TRUE(f.down());
    EXPECT_TRUE(ball->isballgettouched);
    EXPECT_TRUE(ball->istouch);  // its flight ended and it was pushed on
    EXPECT_TRUE(f.sm->IsObjectGenerate);
    EXPECT_FALSE(f.sm->isRagDollTouch);
    // Several limbs can meet the ball in these frames, yet the impulse, the sound and the
    // knock-down count must each stay at one.
    f.frames(3);  // the limbs' other contacts of the same ball count for nothing
    EXPECT_EQ(std::vector<engine::HapticStrength>{engine::HapticStrength::Heavy}, engine::Haptics::recorded())
        << "a normal ball's knock-down of a walking obstacle is felt heavy";
    EXPECT_EQ(1, f.hitCues());
    EXPECT_EQ(1, f.sm->competitors[Competitor::kPlayer].obstacleKnockDowns);
    EXPECT_EQ(2, f.sm->ContinuesShot) << "the shot ends when the next ball comes";
    // Compares addresses without reading through the old pointer, which may no longer be valid
    // once the ball has been replaced.
    ASSERT_TRUE(f.runUntil([&] { return f.force() != ball; }, 1));
    EXPECT_EQ(0, f.sm->ContinuesShot);

    // A second ball while it is down: nothing, until it is back up 2 s after the hit.
    GameObject* second = f.throwThrough<AIForceToBall>(Vec3(0, 1.2f, 10), "AIFootball1");
    f.touch(*second);
    EXPECT_FALSE(second->getComponent<AIForceToBall>()->isballgettouched);
    EXPECT_EQ(1, f.hitCues());
    // Counted from here, after the hit and the wait for a new ball, 2.1 s is sure to pass the
    // obstacle's 2 s on the ground.
    f.seconds(2.1f);
    EXPECT_FALSE(f.obstacle->ishitted);
}

TEST(ObstacleHitTest, AFeverBallTakesTheObstacleAwayLeavesFunny1AndFliesOnToTwoPoints) {
    ObstacleHit f;
    f.startMatch();
    f.frames(40);
    f.placeMarkers(kChestHigh);
    f.force()->IsFevarBarFull = true;
    // Raised beforehand so that the knock-down can be seen to lower it.
    f.sm->isGenerateObstacle = true;
    const Vec3 stood = f.obstacle->transform().position();
    // The fever ball removes the obstacle, so this Ref is used to see it go. From then on
    // f.obstacle, and the helpers that read it, must not be used in this test.
    engine::Ref<GameObject> obstacle(&f.obstacle->gameObject());
    f.kick();
    ForceToBall* ball = f.force();
    ParabolaController_Demo* flight = f.flight();
    ASSERT_TRUE(f.runUntil([&] { return ball->isballgettouched; }, 3));
    EXPECT_TRUE(f.sm->isRagDollTouch);
    EXPECT_FALSE(f.sm->isGenerateObstacle) << "a replacement is asked for";
    EXPECT_TRUE(flight->enabled()) << "the ball flies on";
    EXPECT_EQ(1, f.hitCues());
    // The removal takes effect by the next frame, and only then are the empty Ref and the copy
    // left behind checked.
    f.frames(1);
    EXPECT_FALSE(obstacle);
    const std::vector<GameObject*> funny = f.objectsNamed("Funny1");
    ASSERT_EQ(1u, funny.size());
    EXPECT_LT(engine::distance(funny[0]->transform().position(), stood), 1e-3f) << "where the obstacle stood";
    EXPECT_EQ(1, f.sm->competitors[Competitor::kPlayer].obstacleKnockDowns);
    ASSERT_TRUE(f.runUntil([&] { return f.sm->PlayerScore > 0; }, 4));
    EXPECT_EQ(2, f.sm->PlayerScore);
}

TEST(ObstacleHitTest, AnOpponentsBallKnocksTheObstacleOverWithoutTouchingTheStreak) {
    ObstacleHit f;
    f.startMatch();
    f.frames(40);
    // A running streak of 2 must come through unchanged, as it belongs to the player and this ball
    // does not.
    f.sm->ContinuesShot = 2;
    engine::Haptics::clearRecorded();
    GameObject* ball = f.throwThrough<AIForceToBall>(Vec3(0, 1.2f, 10), "AIFootball0");
    f.touch(*ball);
    EXPECT_TRUE(f.obstacle->ishitted);
    EXPECT_TRUE(f.down());
    EXPECT_TRUE(ball->getComponent<AIForceToBall>()->isballgettouched);
    EXPECT_TRUE(ball->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_EQ(2, f.sm->ContinuesShot);
    // Knocking over a walking obstacle with an ordinary ball earns no 2-point goal, for an
    // opponent just as for the player; the flag that stands for it stays down.
    EXPECT_FALSE(f.sm->is_AI0RagDollTouch);
    EXPECT_TRUE(engine::Haptics::recorded().empty());
    EXPECT_EQ(1, f.hitCues());
    EXPECT_EQ(1, f.sm->competitors[Competitor::kOpponent0].obstacleKnockDowns);
}

}  // namespace
