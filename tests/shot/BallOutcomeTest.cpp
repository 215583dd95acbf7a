// The player's ball from the kick to its rest: kick, hand-over, keeper bounce, freezing,
// floating score, fever effect and the sweep test.
#include "shot/ShotFixture.h"

#include "engine/Trace.h"
#include "scenes/BallTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace shotfx;

namespace {

// Stands in for the goalkeeper's blocking collider until the goalkeeper is in the game: a
// ball touching it drops out of its flight, and a player's ball that was not yet pushed is
// knocked back.
class KeeperBlockStandIn : public engine::Behaviour {
public:
    // Gravity comes on and the flight goes off for a ball in either state; the knock-back is kept
    // for one whose istouch is still false. A ball that has already had its hand-over must not be
    // bounced as well, or it would lose its chance to score.
    void onCollisionEnter(const engine::Collision& c) override {
        GameObject* ball = c.gameObject;
        if (!ball || !ball->compareTag("Ball")) return;
        if (auto* body = ball->getComponent<engine::Rigidbody>()) body->setUseGravity(true);
        if (auto* flight = ball->getComponent<ParabolaController_Demo>()) flight->setEnabled(false);
        if (auto* force = ball->getComponent<ForceToBall>(); force && !force->istouch) force->BallForceWhenhitPlayer();
    }
};

// The object itself is never moved, so the centre given here is the place of the block in the
// scene. The box is half a unit deep: a centre at z 6 puts its faces at z 5.75 and 6.25, and a
// centre at y 2 makes it reach from y 0 to y 4.
KeeperBlockStandIn* addKeeperBlock(ShotFixture& f, const Vec3& center) {
    GameObject* block = f.scene->createObject("KeeperBlock");
    auto* box = block->addComponent<engine::BoxCollider>();
    box->setSize(Vec3(4, 4, 0.5f));
    box->setCenter(center);
    return block->addComponent<KeeperBlockStandIn>();
}

// A shot that flies into the goal mouth and on into the net.
const std::vector<Vec3> kIntoTheGoal{Vec3(0, 1, 0), Vec3(0, 3, 10), Vec3(0, 1, kGoalZ + 1)};

// True while at least one of the moving parts is left, so a ball counts as frozen only when the
// last of them is gone. The mesh renderer is left out on purpose, because a frozen ball stays
// visible.
bool hasAny(const GameObject& ball) {
    return ball.getComponent<ParabolaController_Demo>() || ball.getComponent<engine::ParticleCollider>() ||
           ball.getComponent<engine::ParticleRigidbody>() || ball.getComponent<DontGoThroughThings>() ||
           ball.getComponent<engine::Rigidbody>() || ball.getComponent<engine::SphereCollider>() ||
           ball.getComponent<engine::TrailRenderer>() || ball.getComponent<engine::AudioSource>() ||
           ball.getComponent<ForceToBall>();
}

}  // namespace

TEST(BallOutcome, TheKickMakesTheBallDynamicStartsItsFlightAndTellsTheKeeper) {
    ShotFixture f;
    f.startMatch();
    ASSERT_TRUE(f.body()->isKinematic());
    f.placeMarkers(kIntoTheGoal);
    // The markers are placed by hand, with no stroke to work out a zone from, so the direction the
    // keeper reads has to be set before the kick.
    f.path->_BallDirection = GameManager::Direction::DownRight;
    // Clears what was recorded up to here, so that the exact comparison below sees just the kick's
    // own pulse.
    engine::Haptics::clearRecorded();
    f.kick();
    EXPECT_FALSE(f.body()->isKinematic());
    EXPECT_TRUE(f.flight()->enabled());
    EXPECT_FLOAT_EQ(0.45f, f.ball()->getComponent<engine::SphereCollider>()->radius());
    EXPECT_EQ(std::vector<engine::HapticStrength>{engine::HapticStrength::Light}, engine::Haptics::recorded());
    ASSERT_TRUE(f.player->_goalkeeper);
    const engine::Animator* keeper = f.player->_goalkeeper->getComponent<engine::Animator>();
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(f.runUntil([&] { return keeper->getBool("Jump"); }, 1)) << "the keeper dives at the kick";
    EXPECT_EQ(1, keeper->getFloat("JumpValueY")) << "a shot down to the right gets the right dive";
}

TEST(BallOutcome, TheEndOfTheFlightHandsTheBallToPhysicsAndBringsTheNextBall) {
    ShotFixture f;
    f.startMatch();
    // All three markers lie at z 0, so the ball flies sideways and never nears the goal. The speed
    // of 10 along z checked after the flight therefore has to come from the hand-over and not from
    // the direction of flight.
    f.placeMarkers({Vec3(0, 1, 0), Vec3(3, 3, 0), Vec3(6, 1, 0)});
    f.kick();
    GameObject* const shot = f.ball();
    // The body and the flight are fetched before the flight ends, because the fixture's accessors
    // go over to the new ball as soon as it comes.
    engine::Rigidbody* body = f.body();
    ASSERT_FALSE(body->useGravity());
    ParabolaController_Demo* flight = f.flight();
    while (flight->enabled()) f.frames(1);
    EXPECT_TRUE(f.force()->istouch);
    EXPECT_TRUE(body->useGravity());
    EXPECT_FLOAT_EQ(2.0f, body->drag);
    EXPECT_FLOAT_EQ(2.0f, body->angularDrag);
    EXPECT_NEAR(10.0f, body->velocity().z, 1e-3f);

    const float handedOverAt = engine::Time::time();
    ASSERT_TRUE(f.runUntil([&] { return f.ball() != shot; }, 2));
    // Both moments are seen only at frame steps, each up to a frame late, hence the tolerance of
    // two frames around the half second.
    EXPECT_NEAR(0.5f, engine::Time::time() - handedOverAt, 2 * kFrame);
    EXPECT_EQ("Playerball", f.ball()->name);
    EXPECT_TRUE(f.body()->isKinematic());
    ASSERT_EQ(2u, f.objectsNamed("Playerball").size());  // the spent ball stays as scenery

    // Not scored and not bounced: landing on the drawing surface leaves it as it is.
    f.frames(60);
    EXPECT_TRUE(shot->getComponent<ForceToBall>());
    EXPECT_TRUE(shot->getComponent<engine::Rigidbody>());
}

TEST(BallOutcome, AKeeperBounceKnocksAPushlessBallBackAndItNeverScores) {
    ShotFixture f;
    f.startMatch();
    addKeeperBlock(f, Vec3(0, 2, 6));
    GameObject* const shot = f.ball();
    ForceToBall* force = f.force();
    engine::Rigidbody* body = f.body();
    // No kick here: the ball is made dynamic by hand and sent at the block without a flight. Its
    // istouch is therefore still false when it arrives, which is what picks the knock-back over
    // the plain drop.
    body->setKinematic(false);
    body->setPosition(Vec3(0, 1.5f, 3));
    body->setVelocity(Vec3(0, 0, 8));
    // Here isGoal turns true through the bounce, with no goal scored. It marks the ball as used
    // up, which is why the score stays 0 when the ball is put into the goal further down.
    ASSERT_TRUE(f.runUntil([&] { return force->isGoal; }, 2));
    EXPECT_TRUE(force->istouch);
    EXPECT_TRUE(body->useGravity());
    // The drag tells the two endings apart: 1 after a bounce, 2 after the hand-over at the end of
    // a flight.
    EXPECT_FLOAT_EQ(1.0f, body->drag);
    EXPECT_LE(body->velocity().z, -14.0f);

    // Rolled into the goal it does not score, and it freezes on the drawing surface.
    body->setVelocity(Vec3(0));
    body->setPosition(Vec3(0, 1.5f, kGoalZ));
    // The loss of ForceToBall is taken as the sign of freezing, since a ball that merely lands
    // without a score or a bounce keeps it.
    ASSERT_TRUE(f.runUntil([&] { return !shot->getComponent<ForceToBall>(); }, 3));
    EXPECT_EQ(0, f.sm->PlayerScore);
    EXPECT_FALSE(f.goalPost->isGoal);
    EXPECT_NE(shot, f.ball());  // the bounce asked for the next ball
}

TEST(BallOutcome, AFlyingBallStoppedByTheKeeperBlockGetsTheHandOverNotTheBounce) {
    ShotFixture f;
    f.startMatch();
    addKeeperBlock(f, Vec3(0, 2, 6));
    f.placeMarkers(kIntoTheGoal);
    f.kick();
    ForceToBall* force = f.force();
    ASSERT_TRUE(f.runUntil([&] { return force->istouch; }, 2));
    EXPECT_FALSE(force->isGoal);
    // The body is still that of the shot, because the wait stops as soon as istouch is set and the
    // next ball comes half a second later.
    EXPECT_FLOAT_EQ(2.0f, f.body()->drag);
}

TEST(BallOutcome, AScoredBallFreezesOnTheDrawingSurfaceLosingItsMovingParts) {
    struct Case {
        bool fever;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.fever ? "fever ball" : "normal ball");
        ShotFixture f;
        // The streak has to stand before the match starts, because the first ball is made during
        // the start and takes its fever state from it.
        if (c.fever) f.sm->ContinuesShot = 3;
        f.startMatch();
        GameObject* const shot = f.ball();
        // Held as a Ref so that it can be tested after the effect is destroyed. For the normal
        // ball it is empty from the beginning.
        const engine::Ref<GameObject> effect = f.force()->_effect;
        ASSERT_EQ(c.fever, static_cast<bool>(effect));
        if (c.fever) {
            EXPECT_TRUE(effect->activeSelf());
            EXPECT_EQ(nullptr, effect->transform().parent());
        }
        f.placeMarkers(kIntoTheGoal);
        f.kick();
        f.frames(3);
        if (c.fever) {  // the detached effect follows the flying ball
            EXPECT_LT(engine::distance(effect->transform().position(), shot->transform().position()), 1e-4f);
        }

        ASSERT_TRUE(f.runUntil([&] { return f.sm->PlayerScore > 0; }, 3));
        ASSERT_TRUE(f.runUntil([&] { return !hasAny(*shot); }, 3));
        f.frames(1);
        EXPECT_TRUE(shot->getComponent<engine::MeshRenderer>());
        EXPECT_TRUE(shot->isStatic);
        EXPECT_FALSE(effect);
        // Compared exactly, with no tolerance: a frozen ball may not creep at all.
        const engine::Vec3 restsAt = shot->transform().position();
        f.frames(30);
        EXPECT_EQ(restsAt, shot->transform().position());
    }
}

TEST(BallOutcome, AGoalShowsPlusOneOrPlusTwoAndTheParticlesOnlyForTwo) {
    struct Case {
        bool bonus;
        const char* text;
        int points;
    };
    for (const Case c : {Case{false, "+1", 1}, Case{true, "+2", 2}}) {
        SCOPED_TRACE(c.text);
        ShotFixture f;
        f.startMatch();
        f.force()->_ScorePreab = scenes::scoreTextTemplate();  // the game's, which has no text of its own
        f.placeMarkers(kIntoTheGoal);
        f.kick();
        // The bonus is switched on directly, without a figure being hit, so the case depends on
        // the scoring alone.
        f.sm->isRagDollTouch = c.bonus;
        std::vector<std::string> lines;
        engine::Trace::setSink([&](const std::string& line) {
            // Cuts off the first word of the trace line and keeps the rest, such as: text "Text"
            // "+1". A second write of the text would add a second entry and fail the comparison.
            if (line.find(" text \"Text\" ") != std::string::npos) lines.push_back(line.substr(line.find(' ') + 1));
        });
        engine::Trace::setEnabled(true);
        ASSERT_TRUE(f.runUntil([&] { return f.goalPost->isGoal; }, 3));
        engine::Trace::setEnabled(false);
        engine::Trace::setSink(nullptr);
        EXPECT_EQ(std::vector<std::string>{std::string("text \"Text\" \"") + c.text + "\""}, lines)
            << "the floating text is written once";
        const std::vector<GameObject*> texts = f.objectsNamed("ScoreText");
        ASSERT_EQ(1u, texts.size());
        const auto* text = texts[0]->transform().child(0)->gameObject().getComponent<engine::TextMesh>();
        EXPECT_EQ(c.text, text->text());
        EXPECT_EQ(engine::Color::white(), text->color);
        EXPECT_EQ(c.points, f.sm->PlayerScore);
        EXPECT_EQ(c.bonus, f.particles[0]->activeSelf());
        EXPECT_EQ(c.bonus, f.particles[1]->activeSelf());
    }
}

TEST(BallOutcome, AFastBallThatSkipsTheThinGoalScoresThroughTheSweep) {
    struct Case {
        bool sweep;
        int points;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.sweep ? "with the sweep" : "without the sweep");
        Options o;
        // The goal is only 0.05 deep. At speed 80 even a step of a hundredth of a second carries
        // the ball 0.8 units, sixteen times that depth, so the ball can be in front of the goal in
        // one step and behind it in the next.
        o.goalSize = Vec3(8, 4, 0.05f);
        o.ballSpeed = 80;
        ShotFixture f(o);
        f.startMatch();
        if (!c.sweep) engine::destroy(f.ball()->getComponent<DontGoThroughThings>());
        // This frame passes in both cases, so the two runs differ in nothing but the sweep
        // component.
        f.frames(1);
        f.placeMarkers({Vec3(0, 1, 0), Vec3(0, 2, 15), Vec3(0, 1, 30)});
        f.kick();
        ParabolaController_Demo* flight = f.flight();
        f.runUntil([&] { return !flight->enabled(); }, 2);
        f.frames(5);
        EXPECT_EQ(c.points, f.sm->PlayerScore);
        EXPECT_EQ(c.sweep, f.goalPost->isGoal);
    }
}
