// The walking obstacle: its kinds' movement, restart and recovery turn, the blink it appears
// with, and how its knock-downs recover by the player's level. The figures are the game's own
// obstacle template on a lawn, with a registered GameManager for the level.
#include "RagdollFixture.h"

#include "engine/Render.h"
#include "match/GameManager.h"
#include "obstacles/MoveObstacle.h"
#include "scenes/Obstacles.h"

#include <algorithm>
#include <cmath>

namespace {

using State = RagdollHelper::RagdollState;

constexpr Vec3 kFacingKicker{0, 180, 0};

struct ObstacleFixture : RagdollFixture {
    GameManager* manager = nullptr;
    engine::Transform* start = nullptr;
    engine::Transform* end = nullptr;
    engine::GameObject* obstacle = nullptr;
    MoveObstacle* move = nullptr;

    void SetUp() override {
        RagdollFixture::SetUp();
        manager = scenes::makeObject(*scene, "GameManager", nullptr).addComponent<GameManager>();
        manager->setEnabled(false);  // registered for the level, its match never starts
    }

    // An obstacle of `kind` at `startAt`, on a path to `endAt`, both points facing the kicker.
    MoveObstacle& spawn(const std::string& kind, const Vec3& startAt = Vec3(-3, 0, 0), const Vec3& endAt = Vec3(3, 0, 0),
                        const Vec3& euler = kFacingKicker) {
        start = &scenes::makeObject(*scene, "Start", nullptr, startAt, euler).transform();
        end = &scenes::makeObject(*scene, "End", nullptr, endAt, euler).transform();
        obstacle = engine::instantiate(scenes::obstacleTemplate("Obstacle", kind), startAt, engine::euler(euler));
        move = obstacle->getComponent<MoveObstacle>();
        move->StartingPoint = start;
        move->EndingPoint = end;
        eng.frames(1);
        return *move;
    }
    Vec3 at() const { return obstacle->transform().position(); }
    bool bodyShown() const { return obstacle->transform().child(1)->gameObject().getComponent<engine::FigureRenderer>()->enabled(); }
    bool rootKinematic() const { return obstacle->getComponent<engine::Rigidbody>()->isKinematic(); }
    State state() const { return obstacle->getComponent<RagdollHelper>()->currentState(); }
};

TEST_F(ObstacleFixture, EachKindMovesItsOwnWayAndRestartsAtItsStart) {
    struct Case {
        const char* kind;
        float dx;  // world x moved over 2 s, facing the kicker (its right is world -x)
        float tolerance;
    };
    // "F5" glides ever faster: 2 s in it has closed a little of the 6 m gap, a slide 0.5 m.
    const Case cases[] = {{"F5", -1, 0}, {"F4", 0.5f, 0.03f}, {"6", -0.5f, 0.03f}, {"F0", 0, 1e-4f}, {"F1", 0, 1e-4f},
                          {"Goalie", 0, 1e-4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // "6" slides towards world -x, so its path runs that way.
        const bool leftwards = std::string(c.kind) == "6";
        spawn(c.kind, Vec3(leftwards ? 3 : -3, 0, 0), Vec3(leftwards ? -3 : 3, 0, 0));
        const Vec3 before = at();
        seconds(2);
        if (c.dx < 0 && !leftwards) {  // the glide: moving towards the end, not there yet
            EXPECT_GT(at().x, before.x + 0.05f);
            EXPECT_LT(at().x, 3 - MoveObstacle::kRestartDistance);
        } else {
            EXPECT_NEAR(at().x - before.x, c.dx, c.tolerance);
        }
        EXPECT_NEAR(at().z, 0, 1e-3f);
        engine::destroy(obstacle);
        eng.frames(1);
    }
}

TEST_F(ObstacleFixture, WithinHalfAUnitOfTheEndAWalkerJumpsBackToItsStart) {
    for (const char* kind : {"F5", "F4"}) {
        SCOPED_TRACE(kind);
        spawn(kind);
        obstacle->transform().setPosition(Vec3(2.6f, 0, 0));  // 0.4 from the end
        eng.frames(2);
        EXPECT_LT(at().x, -2.9f);
        // The glide's leg starts afresh: its first steps after the jump barely move it.
        if (std::string(kind) == "F5") {
            const float x = at().x;
            eng.frames(6);
            EXPECT_LT(at().x - x, 0.05f);
        }
        engine::destroy(obstacle);
        eng.frames(1);
    }
}

// The jump back to the start is a teleport: a ball lying where the walker reappears is not
// struck by limbs that crossed six metres in one step.
TEST_F(ObstacleFixture, AWalkerJumpingBackLeavesABallAtItsStartAtRest) {
    for (const char* kind : {"F5", "F4"}) {
        SCOPED_TRACE(kind);
        spawn(kind);
        seconds(1);  // blinked in: the root takes part in physics
        obstacle->transform().setPosition(Vec3(2, 0, 0));
        eng.frames(1);
        // The ball lies where the walker's left shin comes back down, on its leading side.
        engine::Transform& shin = *obstacle->getComponent<engine::Animator>()->getBoneTransform(HumanBone::LeftLowerLeg);
        const Vec3 offset = shin.gameObject().getComponent<engine::Collider>()->bounds().center - at();
        const Vec3 lies(-3 + offset.x - 0.05f, 0.11f, offset.z);
        engine::GameObject& ball = scenes::makeObject(*scene, "Ball", nullptr, lies);
        scenes::addSphere(ball, 0.11f);
        engine::Rigidbody& body = *ball.addComponent<engine::Rigidbody>();
        body.setMass(0.45f);
        seconds(1);
        ASSERT_LT(glm::length(body.velocity()), 0.05f);

        obstacle->transform().setPosition(Vec3(2.6f, 0, 0));  // within half a unit of the end
        // A few steps only: then the walk itself starts to kick the ball along.
        float fastest = 0;
        for (int f = 0; f < 10; ++f) {
            eng.frames(1);
            fastest = std::max(fastest, glm::length(body.velocity()));
        }
        EXPECT_LT(at().x, -2.9f) << "the walker did not jump back";
        EXPECT_LT(fastest, 3.0f) << "the ball was struck by limbs arriving at the speed of the jump";
        // It is only eased out of the shin it now lies in.
        EXPECT_LT(engine::distance(ball.transform().position(), lies), 0.3f);
        engine::destroy(obstacle);
        engine::destroy(&ball);
        eng.frames(1);
    }
}

TEST_F(ObstacleFixture, TheGlideNeverOvershootsTheEnd) {
    spawn("F5");
    float furthest = -10;
    for (int f = 0; f < 60 * 20; ++f) {
        eng.frames(1);
        furthest = std::max(furthest, at().x);
    }
    EXPECT_LE(furthest, 3.0f + 1e-4f);
    EXPECT_GT(furthest, 3.0f - MoveObstacle::kRestartDistance);  // it got there, and restarted
}

TEST_F(ObstacleFixture, ASlideFollowsTheFiguresTurnNotItsPath) {
    // Turned to face +x, its right is world -z: "F4" slides to +z, away from its path's line,
    // so it never comes near its end and never restarts.
    spawn("F4", Vec3(-3, 0, 0), Vec3(3, 0, 0), Vec3(0, 90, 0));
    seconds(4);
    EXPECT_NEAR(at().x, -3, 1e-3f);
    EXPECT_NEAR(at().z, 1.0f, 0.05f);
}

TEST_F(ObstacleFixture, ANewObstacleBlinksThreeTimesInHalfASecondThenJoinsPhysics) {
    spawn("F0");
    int darkPhases = 0;
    bool shown = bodyShown();
    float lastDark = 0;
    EXPECT_FALSE(shown);  // dark from its first frame
    if (!shown) ++darkPhases;
    EXPECT_TRUE(rootKinematic());
    const float born = engine::Time::time();
    for (int f = 0; f < 45; ++f) {
        eng.frames(1);
        if (!bodyShown()) lastDark = engine::Time::time() - born;
        if (shown && !bodyShown()) ++darkPhases;
        shown = bodyShown();
        if (engine::Time::time() - born < 0.45f) {
            EXPECT_TRUE(rootKinematic());
        }
    }
    EXPECT_EQ(darkPhases, 3);
    EXPECT_NEAR(lastDark, 0.5f, 0.05f);
    EXPECT_TRUE(bodyShown());
    EXPECT_FALSE(rootKinematic());
}

TEST_F(ObstacleFixture, TheBlinkRunsEvenWhileTheFigureIsDown) {
    spawn("F0");
    move->RagDollHit();
    int darkFrames = 0;
    for (int f = 0; f < 36; ++f) {
        eng.frames(1);
        if (!bodyShown()) ++darkFrames;
    }
    EXPECT_GT(darkFrames, 10);
    EXPECT_TRUE(bodyShown());
    EXPECT_EQ(state(), State::ragdolled);
}

TEST_F(ObstacleFixture, RecoveryWaitsByTheLevelAndWalksOnOnlyIfStillGettingUp) {
    struct Case {
        int totalLevel;
        bool walksOn;
    };
    // Up after 2 s plus 1.5 s (below 6), 1.0 s (6 to 15) or 0.7 s (16 on); the blend takes
    // 0.55 s more, so only the slowest get-up is still blending at the 4 s check.
    const Case cases[] = {{0, true}, {5, true}, {6, false}, {15, false}, {16, false}, {30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalLevel);
        manager->TotalLevel = c.totalLevel;
        spawn("F4");
        seconds(0.6f);
        move->RagDollHit();
        EXPECT_FALSE(move->ismove);
        seconds(1.9f);
        EXPECT_EQ(state(), State::ragdolled);
        const float getUp = c.totalLevel < 6 ? 1.5f : c.totalLevel <= 15 ? 1.0f : 0.7f;
        seconds(getUp + 0.15f);
        EXPECT_NE(state(), State::ragdolled);
        seconds(4.1f - 2.05f - getUp);
        EXPECT_EQ(move->ismove, c.walksOn);
        // One that stays stays for good; one that walks on keeps sliding.
        const Vec3 here = at();
        seconds(1);
        EXPECT_EQ(engine::distance(at(), here) > 0.1f, c.walksOn);
        engine::destroy(obstacle);
        eng.frames(1);
    }
}

TEST_F(ObstacleFixture, EachKindStandsUpTurnedItsOwnWay) {
    struct Case {
        const char* kind;
        const char* turn;  // "start": StartingPoint's turn; "back": (0, 180, 0) in its parent
    };
    const Case cases[] = {{"F5", "start"}, {"F4", "start"}, {"F0", "back"}, {"F1", "back"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        manager->TotalLevel = 0;  // still getting up at the 4 s check, so the turn is applied
        spawn(c.kind, Vec3(-3, 0, 0), Vec3(3, 0, 0), Vec3(0, 60, 0));
        seconds(0.6f);
        obstacle->transform().setRotation(engine::euler(0, 10, 0));
        move->RagDollHit();
        seconds(4.05f);
        ASSERT_TRUE(move->ismove);
        const Quat want = std::string(c.turn) == "start" ? start->rotation() : engine::euler(0, 180, 0);
        EXPECT_GT(std::abs(glm::dot(obstacle->transform().rotation(), want)), 0.9999f);
        engine::destroy(obstacle);
        eng.frames(1);
    }
}

TEST_F(ObstacleFixture, TwoHitsInARowGetTheFigureUpOnce) {
    spawn("F4");
    seconds(0.6f);
    move->RagDollHit();
    seconds(0.3f);
    move->RagDollHit();  // already down: no second fall
    int getUps = 0;
    State last = state();
    for (int f = 0; f < 60 * 6; ++f) {
        eng.frames(1);
        if (last == State::ragdolled && state() == State::blendToAnim) ++getUps;
        last = state();
    }
    EXPECT_EQ(getUps, 1);
    EXPECT_EQ(state(), State::animated);
    EXPECT_TRUE(move->ismove);
}

TEST_F(ObstacleFixture, APyramidFigureNeverBlinksOrMovesButStillFalls) {
    start = &scenes::makeObject(*scene, "Start", nullptr, Vec3(-3, 0, 0)).transform();
    end = &scenes::makeObject(*scene, "End", nullptr, Vec3(3, 0, 0)).transform();
    obstacle = engine::instantiate(scenes::obstacleTemplate("Obstacle", "F4"), Vec3(-3, 0, 0), Quat(1, 0, 0, 0));
    move = obstacle->getComponent<MoveObstacle>();
    move->isPyramid = true;
    move->StartingPoint = start;
    move->EndingPoint = end;
    for (int f = 0; f < 60; ++f) {
        eng.frames(1);
        EXPECT_TRUE(bodyShown());
    }
    EXPECT_TRUE(rootKinematic());
    EXPECT_NEAR(at().x, -3, 1e-4f);
    move->RagDollHit();
    eng.frames(1);
    EXPECT_EQ(state(), State::ragdolled);
}

}  // namespace
