// The goalkeeper: its zones, its dives, its blink, what a ball does to it, and the gloves.
#include "goal/GoalFixture.h"
#include "goal/GoalKeeper.h"
#include "goal/GoalekeeparHit.h"
#include "opponents/AIForceToBall.h"
#include "scenes/GameLayout.h"
#include "scenes/KeeperTemplate.h"
#include "shot/DontGoThroughThings.h"

#include "engine/Animator.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace goalfx;
using D = GameManager::Direction;
using Zone = GoalKeeper::dir;

namespace {

// The shot scene with the game's own keeper, facing the kicker as in the match.
struct KeeperFixture : GoalFixture {
    // Swaps in the keeper's template and turns its spot before a test starts the match, because
    // the first keeper is spawned from them once frames run.
    KeeperFixture() {
        gm->_MgoalKeepar = scenes::goalkeeperTemplate();
        gm->_MgoalPositon->setRotation(engine::euler(0, 180, 0));
        // As in the game scene: balls fly through fallen figures.
        using namespace scenes::layout;
        scene->physics().ignoreLayerCollision(kBallLayer, kFallenLayer);
        scene->physics().ignoreLayerCollision(kKeeperFeetLayer, engine::Layers::IgnoreRaycast);
        // The init-capture copies the old builder before the assignment replaces it. Calling
        // gm->Template_ball.build from inside the lambda instead would make it call itself without
        // end. The old builder must run first, since it adds the component whose mask is changed
        // below.
        gm->Template_ball.build = [inner = gm->Template_ball.build](GameObject& root) {
            inner(root);
            root.layer = kBallLayer;
            // The physics layer pairs do not alter this component's own mask, so the fallen layer
            // is removed here too. Clearing one bit leaves the others alone: for layer 3 the mask
            // would lose the value 8 and nothing else.
            root.getComponent<DontGoThroughThings>()->layerMask &= ~(1u << kFallenLayer);
        };
    }

    // Null while no keeper lives, as between a knock-over and the replacement. Tests use that null
    // as the sign that the keeper is gone, so look it up again after such a step instead of
    // holding on to an old pointer.
    GoalKeeper* keeper() const {
        const auto all = scene->liveComponents<GoalKeeper>();
        return all.empty() ? nullptr : all.back();
    }
    // Needs a living keeper, as does keeperBody(): neither checks the pointer from keeper().
    engine::Animator& anim() const { return *keeper()->getComponent<engine::Animator>(); }
    engine::Rigidbody& keeperBody() const { return *keeper()->getComponent<engine::Rigidbody>(); }

    // The match's first keeper, blinked in, standing still at `x` with its animation held, so
    // no clip event moves it: only the keeper's own operations do.
    void standStill(float x) {
        startMatch();
        // The body is kinematic during the blink, so turning dynamic marks its end. The null test
        // comes first because the keeper is missing until the opening spawns it.
        runUntil([&] { return keeper() && !keeperBody().isKinematic(); }, 3);
        // Holds back the clips' events, yet the animator's parameters can still be set and read,
        // which is how the dive tests see what the keeper chose.
        anim().setEnabled(false);
        keeperBody().setPosition(Vec3(x, 0, gm->_MgoalPositon->position().z));
        keeperBody().setVelocity(Vec3(0));
        frames(1);
        // Cleared a second time because the keeper's behaviour is still active during the frame
        // above and may have set it walking again.
        keeperBody().setVelocity(Vec3(0));
    }

    // A ball of the given kind tagged "Ball", resting without gravity.
    template <class Behaviour>
    GameObject* looseBall(const std::string& name) {
        GameObject* b = nullptr;
        // Body, collider and flight are added before the ball behaviour, so that it finds them on
        // its object.
        scene->build([&] {
            b = scene->createObject(name);
            b->tag = "Ball";
            b->addComponent<engine::Rigidbody>()->setUseGravity(false);
            b->addComponent<engine::SphereCollider>()->setRadius(shotfx::kBallRadius);
            auto* flight = b->addComponent<ParabolaController_Demo>();
            // With the flight off, the ball stays put and moves through nothing but what the test
            // does to it.
            flight->setEnabled(false);
            b->addComponent<Behaviour>();
        });
        // High up and far from the goal, so no real contact mixes with the collisions that the
        // tests hand over themselves.
        b->transform().setPosition(Vec3(0, 5, 0));
        frames(1);
        return b;
    }

    // Counts voices of the target-hit clip; tests compare the number with 0 or 1 to tell a
    // knock-over that was ignored, taken once or taken twice.
    int hitCues() const {
        int n = 0;
        for (const auto& v : am->AudTarget->voices()) n += v.clip == am->AudioTargetHit ? 1 : 0;
        return n;
    }
    // Cast to int so that it compares with plain literals without a signedness mismatch.
    int countNamed(const std::string& name) const { return static_cast<int>(objectsNamed(name).size()); }
};

// Makes a contact by hand, so a test can deliver it to one chosen behaviour at a chosen moment
// without a physics step. Just the object and its body are filled in; the struct points at
// `other`, which must outlive the call.
engine::Collision touchBy(GameObject& other) {
    engine::Collision c;
    c.gameObject = &other;
    c.rigidbody = other.getComponent<engine::Rigidbody>();
    return c;
}

TEST(KeeperZone, TheZoneFollowsXAndKeepsItsLastValueBeyondTheEnds) {
    struct Case {
        float x;
        Zone last;
        Zone zone;
    };
    // Center runs from -0.5 inclusive to 0.5 exclusive, Right from 0.5 inclusive to 1.5 exclusive,
    // Left strictly between -1.5 and -0.5. Elsewhere the last zone is returned: 1.5 with last Left
    // stays Left. For each x inside a zone the last value differs from the expected one, so merely
    // returning the last value would fail.
    const Case cases[] = {
        {-0.5f, Zone::Left, Zone::Center}, {0.0f, Zone::Right, Zone::Center},  {0.4999f, Zone::Left, Zone::Center},
        {0.5f, Zone::Center, Zone::Right}, {1.4999f, Zone::Left, Zone::Right}, {-0.5001f, Zone::Right, Zone::Left},
        {-1.4999f, Zone::Center, Zone::Left}, {1.5f, Zone::Left, Zone::Left},  {1.5f, Zone::Center, Zone::Center},
        {-1.5f, Zone::Right, Zone::Right}, {-3.0f, Zone::Left, Zone::Left},   {4.0f, Zone::Center, Zone::Center},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " last " << static_cast<int>(c.last));
        EXPECT_EQ(c.zone, GoalKeeper::ZoneAt(c.x, c.last));
    }
}

TEST(KeeperZone, TheLiveKeeperRecomputesItsZoneEveryFrame) {
    KeeperFixture f;
    // 0.5 is the first x of Right, so the live keeper is held to the same boundary as ZoneAt.
    f.standStill(0.5f);
    EXPECT_EQ(Zone::Right, f.keeper()->GoalKeeperDirection);
    engine::Transform& keeper = f.keeper()->transform();
    keeper.setPosition(Vec3(-0.3f, 0, keeper.position().z));
    f.frames(1);
    EXPECT_EQ(Zone::Center, f.keeper()->GoalKeeperDirection);
    // The last value was Center, so the result must be Center again, although the nearest zone on
    // this side is Left.
    keeper.setPosition(Vec3(-1.8f, 0, keeper.position().z));
    f.frames(1);
    EXPECT_EQ(Zone::Center, f.keeper()->GoalKeeperDirection) << "beyond -1.5 the zone stays";
}

// Runs each of the six shot directions against a keeper in each of the three zones. The side
// parameter and the sideways impulse are checked separately, because they do not follow from each
// other: several dives to side 0 have no lunge.
TEST(KeeperDive, TheShotsZoneAndTheKeepersChooseTheDive) {
    constexpr float L = 0, R = 1;
    struct Case {
        D shot;
        float keeperX;  // -1 Left, 0 Center, 1 Right
        float side;     // "JumpValueY"
        bool lunge;     // the JumpOn_DownLeft impulse
    };
    // The lunge belongs to DownLeft alone, and not when the keeper already stands in the Left
    // zone: from x -1 that shot gives side 1 and no impulse, from 0 or 1 side 0 with the impulse.
    // DownRight has no counterpart and gives side 1 from everywhere.
    const Case cases[] = {
        {D::TopLeft, -1, L, false},   {D::TopLeft, 0, L, false},    {D::TopLeft, 1, L, false},
        {D::DownLeft, -1, R, false},  {D::DownLeft, 0, L, true},    {D::DownLeft, 1, L, true},
        {D::CenterTop, -1, R, false}, {D::CenterTop, 0, L, false},  {D::CenterTop, 1, L, false},
        {D::CeterDown, -1, R, false}, {D::CeterDown, 0, R, false},  {D::CeterDown, 1, L, false},
        {D::TopRight, -1, R, false},  {D::TopRight, 0, R, false},   {D::TopRight, 1, L, false},
        {D::DownRight, -1, R, false}, {D::DownRight, 0, R, false},  {D::DownRight, 1, R, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shot " << static_cast<int>(c.shot) << " keeper at " << c.keeperX);
        // A new fixture for each case, because with the animation held a keeper that has dived
        // never gets up again.
        KeeperFixture f;
        f.standStill(c.keeperX);
        GoalKeeper& keeper = *f.keeper();
        const float startX = f.keeperBody().position().x;
        keeper.SetAnim(c.shot);
        // The result is ignored on purpose: the call just lets 0.25 s pass and stops early if the
        // dive begins. The next wait adds up to 0.2 s, so together they place the start between
        // 0.25 and about 0.45 s, around the expected 0.3 s.
        f.runUntil([&] { return f.anim().getBool("Jump"); }, 0.25f);
        EXPECT_FALSE(f.anim().getBool("Jump")) << "dived before 0.3 s";
        ASSERT_TRUE(f.runUntil([&] { return f.anim().getBool("Jump"); }, 0.2f));
        EXPECT_TRUE(keeper.goforBall);
        EXPECT_EQ(1, f.anim().getFloat("JumpValueX"));
        EXPECT_EQ(c.side, f.anim().getFloat("JumpValueY"));
        EXPECT_FALSE(f.anim().getBool("Moving"));
        // The lunge is 30 along the keeper's right: towards -x for a keeper facing the kicker.
        const float vx = f.keeperBody().velocity().x;
        if (c.lunge) {
            // A bound and not an exact speed, since what an impulse gives depends on the body's
            // mass.
            EXPECT_LT(vx, -1.5f);
        } else {
            EXPECT_NEAR(0, vx, 0.05f);
        }
        // The velocity was read as the dive began; half a metre or so of travel is looked for
        // later, to show that nothing stops the lunge at once.
        f.frames(30);
        if (c.lunge) {
            EXPECT_LT(f.keeperBody().position().x, startX - 0.3f) << "the lunge carries the keeper left";
        }
    }
}

TEST(KeeperDive, ASecondDiveWhileStillDivingChangesNothing) {
    // From Center the first dive, TopLeft, has side 0 and no lunge. DownLeft would add the lunge,
    // and the other two would turn the side to 1, so each of them would leave a trace if it were
    // accepted.
    for (const D second : {D::DownLeft, D::DownRight, D::TopRight}) {
        SCOPED_TRACE(static_cast<int>(second));
        KeeperFixture f;
        f.standStill(0);
        f.keeper()->SetAnim(D::TopLeft);
        ASSERT_TRUE(f.runUntil([&] { return f.anim().getBool("Jump"); }, 0.5f));
        f.keeper()->SetAnim(second);
        // Time for a second dive to get past its own delay before the checks look for its effects.
        f.frames(25);
        EXPECT_EQ(0, f.anim().getFloat("JumpValueY")) << "the first dive's side stays";
        EXPECT_NEAR(0, f.keeperBody().velocity().x, 0.05f) << "no lunge";
        EXPECT_TRUE(f.anim().getBool("Jump"));
    }
}

TEST(KeeperDive, AKickDuringTheBlinkDivesOnTheSpot) {
    KeeperFixture f;
    f.runUntil([&] { return f.keeper() != nullptr; }, 3);
    ASSERT_TRUE(f.keeper());
    GoalKeeper& keeper = *f.keeper();
    // Lets the keeper run a frame of its own before it is asked to dive.
    f.frames(1);
    ASSERT_TRUE(f.keeperBody().isKinematic()) << "blinking in";
    const Vec3 at = f.keeperBody().position();
    keeper.SetAnim(D::DownLeft);
    const double kicked = engine::Time::timeAsDouble();
    ASSERT_TRUE(f.runUntil([&] { return f.anim().getBool("Jump"); }, 0.5f));
    // The delay before the dive is the same 0.3 s as for a standing keeper; the blink does not put
    // it off.
    EXPECT_NEAR(0.3, engine::Time::timeAsDouble() - kicked, 0.02);
    EXPECT_TRUE(keeper.goforBall);
    EXPECT_TRUE(f.keeperBody().isKinematic()) << "the dive began inside the blink";
    EXPECT_EQ(0, f.anim().getFloat("JumpValueY"));
    // Waits out the blink, because an impulse that had been kept back would show once the body
    // turned dynamic. The position must still be the one from before the kick.
    f.runUntil([&] { return !f.keeperBody().isKinematic(); }, 1);
    f.frames(2);
    EXPECT_NEAR(at.x, f.keeperBody().position().x, 0.05f) << "the lunge did nothing while kinematic";
}

TEST(KeeperBlink, TheBodyBlinksFiveTimesThenTurnsDynamicAndWalks) {
    KeeperFixture f;
    f.runUntil([&] { return f.keeper() != nullptr; }, 3);
    f.frames(1);  // its first frame
    GoalKeeper& keeper = *f.keeper();
    // The renderer is found by its place, the second child, so a change to the order of the
    // template's children breaks this lookup.
    const auto* body = keeper.transform().child(1)->gameObject().getComponent<engine::FigureRenderer>();
    ASSERT_TRUE(body);
    std::vector<bool> seen;
    // Stores a value just when it differs from the one before, so the sequence does not depend on
    // how many frames each phase lasts. The limit of 40 frames ends the loop if the blink never
    // does.
    for (int i = 0; i < 40 && f.keeperBody().isKinematic(); ++i) {
        if (seen.empty() || seen.back() != body->enabled()) seen.push_back(body->enabled());
        f.frames(1);
    }
    // Five phases, beginning and ending hidden. The last switch to visible is not among them: it
    // comes together with the body turning dynamic, which ends the loop, and is checked on its own
    // below.
    EXPECT_EQ((std::vector<bool>{false, true, false, true, false}), seen);
    EXPECT_TRUE(body->enabled());
    EXPECT_FALSE(f.keeperBody().isKinematic());
    EXPECT_TRUE(f.anim().getBool("Moving")) << "the first patrol step walks at once";
    // The sum accepts either walking direction but not both or neither.
    EXPECT_EQ(1, f.anim().getFloat("Left") + f.anim().getFloat("Right"));
}

TEST(KeeperDive, WithTheClipsEventsTheKeeperPatrolsAgainHalfASecondAfterTheDive) {
    KeeperFixture f;
    f.startMatch();
    // standStill is avoided here because it holds the animation, and this test needs the clip's
    // event to end the dive.
    f.runUntil([&] { return f.keeper() && !f.keeperBody().isKinematic(); }, 3);
    GoalKeeper& keeper = *f.keeper();
    keeper.SetAnim(D::CenterTop);
    ASSERT_TRUE(f.runUntil([&] { return f.anim().getBool("Jump"); }, 0.5f));
    const double diveStart = engine::Time::timeAsDouble();
    ASSERT_TRUE(f.runUntil([&] { return !keeper.goforBall; }, 4)) << "the dive never ended";
    // The dive clip calls GoForBallFalse 1.2 s in; the keeper walks again 0.5 s later.
    EXPECT_NEAR(1.7, engine::Time::timeAsDouble() - diveStart, 0.12);
    EXPECT_TRUE(f.anim().getBool("Moving"));
    // The walk is switched on before Jump is released, so both are true for one frame; code that
    // reads them must not take them as exclusive.
    EXPECT_TRUE(f.anim().getBool("Jump")) << "released one frame later";
    f.frames(1);
    EXPECT_FALSE(f.anim().getBool("Jump"));
}

TEST(KeeperDive, WithoutGoForBallFalseTheKeeperStaysDown) {
    KeeperFixture f;
    f.standStill(0);  // the animation held: no clip calls GoForBallFalse
    f.keeper()->SetAnim(D::TopRight);
    // A condition that never holds turns runUntil into a plain wait, here 5 s, far beyond the 1.7
    // s in which a dive with its clip event is over.
    f.runUntil([] { return false; }, 5);
    EXPECT_TRUE(f.keeper()->goforBall);
    EXPECT_TRUE(f.anim().getBool("Jump"));
    EXPECT_FALSE(f.anim().getBool("Moving"));
}

TEST(KeeperContact, ABallThatHasReboundedPassesAndAFreshOneKnocksTheKeeperOverOnce) {
    KeeperFixture f;
    f.standStill(0);
    GameObject* shot = f.looseBall<ForceToBall>("Playerball");
    // istouch marks a ball whose flight is over. The same ball is used for both halves of the
    // test, so this flag is the single difference between passing and knocking over.
    shot->getComponent<ForceToBall>()->istouch = true;
    f.keeper()->onCollisionEnter(touchBy(*shot));
    f.frames(1);
    ASSERT_TRUE(f.keeper()) << "a rebounded ball knocked the keeper over";
    EXPECT_FALSE(f.sm->isRagDollTouch);
    EXPECT_EQ(0, f.hitCues());

    shot->getComponent<ForceToBall>()->istouch = false;
    GoalKeeper* const first = f.keeper();
    // Copied now, because the keeper is gone after the next frame and `first` may not be used from
    // then on.
    const Vec3 at = first->transform().position();
    first->onCollisionEnter(touchBy(*shot));
    // The ragdoll is there as soon as the call returns, whereas the keeper itself leaves during
    // the frame that follows.
    const auto ragdolls = f.objectsNamed("KeeperRagdoll");
    ASSERT_EQ(1u, ragdolls.size());
    EXPECT_LT(distance(at, ragdolls[0]->transform().position()), 0.01f) << "the ragdoll takes the keeper's place";
    f.frames(1);
    EXPECT_EQ(nullptr, f.keeper());
    EXPECT_TRUE(f.sm->isRagDollTouch);
    EXPECT_FALSE(f.sm->is_AI0RagDollTouch);
    EXPECT_FALSE(f.sm->is_AI1RagDollTouch);
    EXPECT_EQ(1, f.hitCues());
    EXPECT_FALSE(shot->getComponent<ForceToBall>()->istouch) << "the ball itself flies on";

    // Brackets the two-second wait for the new keeper: none after 1.9 s, one within the next 0.2
    // s.
    f.runUntil([&] { return f.keeper() != nullptr; }, 1.9f);
    EXPECT_EQ(nullptr, f.keeper()) << "the new keeper came early";
    ASSERT_TRUE(f.runUntil([&] { return f.keeper() != nullptr; }, 0.2f));
    EXPECT_EQ(1, f.countNamed("GoalKeeper"));
    // The player must be given the new keeper, or its next kick would ask the old one to dive.
    EXPECT_TRUE(f.player->_goalkeeper == f.keeper());
    EXPECT_EQ(1u, f.objectsNamed("KeeperRagdoll").size());
}

// A ball whose flight has ended, whoever's it is, and a spent ball lying as scenery (its ball
// behaviour gone, in the step its last contacts still arrive) pass the keeper by.
TEST(KeeperContact, NoReboundOfAnyCompetitorKnocksTheKeeperOver) {
    struct Case {
        const char* name;
        bool opponent;
        bool spent;
    };
    for (const Case c : {Case{"Playerball", false, false}, Case{"AIFootball0", true, false}, Case{"AIFootball1", true, false},
                         Case{"AIFootball1", true, true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.spent ? " spent" : ""));
        KeeperFixture f;
        f.standStill(0);
        GameObject* shot = c.opponent ? f.looseBall<AIForceToBall>(c.name) : f.looseBall<ForceToBall>(c.name);
        // Looked up through the common base, so the same lines serve the player's ball and the
        // opponents'.
        BallBehaviour* ball = shot->getComponent<BallBehaviour>();
        ball->istouch = true;
        // istouch is set before the behaviour is given up, and the contact follows without a frame
        // in between. The keeper must let the ball pass although its behaviour is on the way out.
        if (c.spent) engine::destroy(ball);
        f.keeper()->onCollisionEnter(touchBy(*shot));
        f.frames(1);
        EXPECT_TRUE(f.keeper()) << "the keeper was knocked over";
        EXPECT_TRUE(f.objectsNamed("KeeperRagdoll").empty());
        // Goes through all competitors, because a bonus credited to the wrong one would be missed
        // by looking at the ball's owner alone.
        for (const Competitor& who : f.sm->competitors) EXPECT_FALSE(who.bonus);
        EXPECT_EQ(0, f.hitCues());
    }
}

// Trunk and head struck in one step: one knock-over, one ragdoll, one new keeper.
TEST(KeeperContact, AKeeperGoingDownIsKnockedOverOnce) {
    KeeperFixture f;
    f.standStill(0);
    GameObject* shot = f.looseBall<AIForceToBall>("AIFootball0");
    GoalKeeper* keeper = f.keeper();
    keeper->onCollisionEnter(touchBy(*shot));
    // No frame has run since the first contact, so the keeper object still exists and can be
    // called, though it is already going down.
    keeper->onCollisionEnter(touchBy(*shot));
    f.frames(1);
    EXPECT_EQ(1u, f.objectsNamed("KeeperRagdoll").size());
    EXPECT_EQ(1, f.hitCues());
    // Longer than the two-second wait, so a second keeper from a doubled request would be standing
    // by now.
    f.runUntil([] { return false; }, 2.2f);
    EXPECT_EQ(1, f.countNamed("GoalKeeper"));
}

TEST(KeeperContact, AnOpponentsFreshBallSetsThatOpponentsFlag) {
    struct Case {
        const char* name;
        bool ai0, ai1;
    };
    // The flag is chosen by the ball's name: AIFootball0 sets the first, and the other opponent
    // names tried here, even Stray, set the second.
    for (const Case c : {Case{"AIFootball0", true, false}, Case{"AIFootball1", false, true}, Case{"Stray", false, true}}) {
        SCOPED_TRACE(c.name);
        KeeperFixture f;
        f.standStill(0);
        GameObject* shot = f.looseBall<AIForceToBall>(c.name);
        f.keeper()->onCollisionEnter(touchBy(*shot));
        f.frames(1);
        EXPECT_EQ(nullptr, f.keeper());
        EXPECT_FALSE(f.sm->isRagDollTouch);
        EXPECT_EQ(c.ai0, f.sm->is_AI0RagDollTouch);
        EXPECT_EQ(c.ai1, f.sm->is_AI1RagDollTouch);
        EXPECT_EQ(1, f.hitCues());
    }
}

// An opponent's ball knocks the keeper over, and in the same frame the player kicks: the keeper
// on its way out does not start a dive, and no warning comes of it.
TEST(KeeperContact, AKeeperKnockedOverInTheFrameOfTheKickDoesNotDive) {
    KeeperFixture f;
    f.standStill(0);
    std::vector<std::string> warnings;
    // The sink refers to a local vector and therefore has to be taken out again before the test
    // returns. Info lines are left out, because ordinary logging is no failure here.
    engine::Log::setSink([&](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info) warnings.push_back(line);
    });
    GoalKeeper* const keeper = f.keeper();
    GameObject* shot = f.looseBall<AIForceToBall>("AIFootball0");
    keeper->onCollisionEnter(touchBy(*shot));
    // Same frame as the knock-over, so the call reaches a keeper that still exists but must no
    // longer start anything.
    keeper->SetAnim(D::TopLeft);
    f.frames(1);
    engine::Log::setSink({});
    // The message part is evaluated just on failure, when the vector has an element, so front() is
    // not called on an empty one.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_EQ(nullptr, f.keeper());
    EXPECT_TRUE(f.sm->is_AI0RagDollTouch);
}

TEST(KeeperContact, OnlyBallsCount) {
    KeeperFixture f;
    f.standStill(0);
    // Has neither the Ball tag nor a ball behaviour, and no body either, so the collision's
    // rigidbody has nothing to point to.
    GameObject* thing = f.scene->createObject("Crate");
    f.keeper()->onCollisionEnter(touchBy(*thing));
    f.frames(1);
    EXPECT_TRUE(f.keeper());
    EXPECT_EQ(0, f.hitCues());
}

// A real shot at the keeper's chest: the body is struck, so the ball flies on into the goal
// and the goal is worth 2.
TEST(KeeperContact, AShotThroughTheStandingKeepersBodyKnocksItOverAndScoresTwo) {
    KeeperFixture f;
    f.standStill(0);
    const float keeperZ = f.keeperBody().position().z;
    // The path stays between about 1.3 and 1.5 high all the way, so it crosses the keeper's trunk,
    // and it ends 0.4 behind kGoalZ so that the ball can still score.
    f.placeMarkers({Vec3(0, 1.3f, 0), Vec3(0, 1.5f, keeperZ * 0.5f), Vec3(0, 1.3f, shotfx::kGoalZ + 0.4f)});
    f.kick();
    ASSERT_TRUE(f.runUntil([&] { return f.keeper() == nullptr; }, 3)) << "the shot passed the keeper";
    ASSERT_TRUE(f.runUntil([&] { return f.sm->PlayerScore > 0; }, 3));
    // One point for the goal and one for the knock-over: the contact sets isRagDollTouch, which
    // the goal then turns into the second point.
    EXPECT_EQ(2, f.sm->PlayerScore);
    EXPECT_EQ(1u, f.objectsNamed("KeeperRagdoll").size());
}

// Joins the scene to a gtest fixture so that test bodies call its members directly, and collects
// each log line from the moment the scene has been built.
struct Gloves : ::testing::Test, KeeperFixture {
    std::vector<std::string> lines;
    Gloves() {
        engine::Log::setSink([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    // Runs before `lines` is destroyed, so the sink cannot write into a vector that no longer
    // exists.
    ~Gloves() override { engine::Log::setSink({}); }
    // Gives the first glove found below the keeper and needs a living keeper; tests that want each
    // glove collect them all instead.
    GoalekeeparHit& gloves() { return *keeper()->getComponentInChildren<GoalekeeparHit>(); }
};

TEST_F(Gloves, EveryContactIsLoggedWithTheOtherSidesTag) {
    standStill(0);
    GameObject* crate = scene->createObject("Crate");
    crate->tag = "Target";
    gloves().onCollisionEnter(touchBy(*crate));
    GameObject* shot = looseBall<ForceToBall>("Playerball");
    gloves().onCollisionEnter(touchBy(*shot));
    // Compares the whole log, so the order matters and any extra line from the scene would fail it
    // too.
    EXPECT_EQ((std::vector<std::string>{"c.\tTarget", "c.\tBall"}), lines);
}

TEST_F(Gloves, AShotInFlightDropsOutOfItWithoutTheKnockBack) {
    startMatch();
    placeMarkers({Vec3(0, 1, 0), Vec3(0, 3, 10), Vec3(0, 1, shotfx::kGoalZ + 1)});
    kick();
    frames(5);
    // Makes sure the contact meets a running flight; with the flight over, the ball would take the
    // knock-back path of the later test.
    ASSERT_TRUE(flight()->enabled());
    GameObject* shot = ball();
    gloves().onCollisionEnter(touchBy(*shot));
    EXPECT_FALSE(shot->getComponent<ParabolaController_Demo>()->enabled());
    EXPECT_TRUE(shot->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_TRUE(shot->getComponent<ForceToBall>()->istouch) << "handed over by the end of its flight";
    // The knock-back sets isGoal to bar the ball from scoring, so a false value shows that this
    // branch was not taken.
    EXPECT_FALSE(shot->getComponent<ForceToBall>()->isGoal) << "the knock-back came too";
    EXPECT_GT(shot->getComponent<engine::Rigidbody>()->velocity().z, 0) << "pushed on, not back";
}

// The save ends the shot without a goal: the streak ends when the next ball comes.
TEST_F(Gloves, ASaveEndsTheStreakWhenTheShotEnds) {
    startMatch();
    sm->ContinuesShot = 2;
    placeMarkers({Vec3(0, 1, 0), Vec3(0, 3, 10), Vec3(0, 1, shotfx::kGoalZ + 1)});
    kick();
    frames(5);
    GameObject* shot = ball();
    engine::Collision touch = touchBy(*shot);
    // One contact goes to both kinds of behaviour on the gloves, so that neither of them ends the
    // streak by itself.
    for (MissedCollider* glove : keeper()->gameObject().getComponentsInChildren<MissedCollider>()) glove->onCollisionEnter(touch);
    for (GoalekeeparHit* glove : keeper()->gameObject().getComponentsInChildren<GoalekeeparHit>()) glove->onCollisionEnter(touch);
    // Without any such behaviour the first loop would do nothing and the unchanged streak below
    // would prove nothing.
    ASSERT_FALSE(keeper()->gameObject().getComponentsInChildren<MissedCollider>().empty());
    EXPECT_EQ(2, sm->ContinuesShot) << "the shot is not over until the next ball comes";
    // The arrival of another ball marks the end of the shot, and the streak is settled by then.
    ASSERT_TRUE(runUntil([&] { return ball() != shot; }, 2));
    EXPECT_EQ(0, sm->ContinuesShot);
}

TEST_F(Gloves, APlayersBallWhoseFlightHadEndedIsKnockedBack) {
    startMatch();
    GameObject* resting = ball();  // its flight not running, never handed over
    ASSERT_FALSE(resting->getComponent<ForceToBall>()->istouch);
    // The waiting ball is kinematic; it has to be dynamic for the knock-back to give it a
    // velocity.
    resting->getComponent<engine::Rigidbody>()->setKinematic(false);
    gloves().onCollisionEnter(touchBy(*resting));
    EXPECT_TRUE(resting->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_TRUE(resting->getComponent<ForceToBall>()->istouch);
    EXPECT_TRUE(resting->getComponent<ForceToBall>()->isGoal) << "a ball off the keeper can no longer score";
    EXPECT_LT(resting->getComponent<engine::Rigidbody>()->velocity().z, 0) << "knocked back";
}

TEST_F(Gloves, AnOpponentsBallOnlyDropsOutOfItsFlight) {
    standStill(0);
    GameObject* shot = looseBall<AIForceToBall>("AIFootball0");
    gloves().onCollisionEnter(touchBy(*shot));
    EXPECT_TRUE(shot->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_FALSE(shot->getComponent<AIForceToBall>()->isGoal);
    // No frame runs between the contact and this check, so gravity has added nothing yet and any
    // speed would come from a knock-back.
    EXPECT_NEAR(0, glm::length(shot->getComponent<engine::Rigidbody>()->velocity()), 1e-4f);
}

}  // namespace
