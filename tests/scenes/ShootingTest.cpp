// Shooting geometry of the game scene: the stroke's rays find the pitch and the upright
// drawing surface in the goal line, and strokes drawn from the ball to the goal mouth score
// in every round, while strokes wide of the posts or over the bar do not.
#include "GameSceneFixture.h"

#include "goal/GoalKeeper.h"
#include "goal/MissedCollider.h"
#include "shot/ParabolaController_Demo.h"
#include "scenes/GameLayout.h"
#include "targets/TargetPointSetter.h"

#include <cmath>
#include <limits>

using namespace engine;
using scenes::testing::GameSceneFixture;
using scenes::testing::kFrame;
namespace layout = scenes::layout;

namespace {

// Points of the goal mouth on the goal line, inside the posts and under the bar.
const Vec3 kMouthTargets[] = {
    {-3.0f, 2.3f, layout::kGoalLineZ},  // top left
    {2.9f, 0.5f, layout::kGoalLineZ},   // low right
    {0.0f, 1.4f, layout::kGoalLineZ},   // centre
    {-2.6f, 0.5f, layout::kGoalLineZ},  // low left
    {2.7f, 2.2f, layout::kGoalLineZ},   // top right
    {0.6f, 2.4f, layout::kGoalLineZ},   // high centre
    {-1.2f, 0.8f, layout::kGoalLineZ},
};

// The goal's geometry, not the keeper's skill, is under test here: the keeper is replaced by
// an empty stand-in before the match spawns its first one, the rounds' obstacles are given
// empty stand-ins and no pyramids, and the target figures are never placed, so nothing
// stands in the lane or the mouth.
struct Shooting : GameSceneFixture {
    void SetUp() override {
        GameSceneFixture::SetUp();
        GameManager::_instance->_MgoalKeepar = {"NoKeeper", [](GameObject&) {}};
        for (auto& obstacle : ScoreManager::_instance->Obstacle)
            if (obstacle) obstacle = {"NoObstacle", [](GameObject&) {}};
        ScoreManager::_instance->Pyramids.clear();
        TargetPointSetter::_targetpointsetter->_target = nullptr;
        TargetPointSetter::_targetpointsetter->_target1 = nullptr;
    }
};

void placeCameraForRound(Camera& cam, int round) {
    cam.transform().setPositionAndRotation(Vec3(0, layout::kCameraHeights[static_cast<size_t>(round)], layout::kCameraZ[static_cast<size_t>(round)]),
                                           euler(layout::kCameraPitch, 0, 0));
}

// With the scene's own keeper standing in the goal.
using StrokeRays = GameSceneFixture;

TEST_F(StrokeRays, ThroughGoalMouthPointsHitTheUprightSurfaceThereInEveryRound) {
    eng.frames(3);  // the first goalkeeper stands in the goal
    ASSERT_FALSE(scene().liveComponents<GoalKeeper>().empty());
    Camera& cam = camera();
    for (int round = 0; round < 6; ++round) {
        placeCameraForRound(cam, round);
        for (const Vec3& target : kMouthTargets) {
            const Ray ray = cam.screenPointToRay(Vec2(cam.worldToScreenPoint(target)));
            const auto hit = Physics::raycast(ray);
            ASSERT_TRUE(hit) << "round " << round << " target " << target.x << "," << target.y;
            EXPECT_EQ(layout::kDrawOnlyLayer, hit->collider->gameObject().layer)
                << "round " << round << " hit " << hit->collider->gameObject().name;
            EXPECT_LT(distance(hit->point, target), 0.1f) << "round " << round << " target " << target.x << "," << target.y;
        }
    }
}

TEST_F(StrokeRays, JustInFrontOfTheBallHitThePitch) {
    Camera& cam = camera();
    const Vec3 spot = GameManager::_instance->BallPosition->position();
    for (int round = 0; round < 6; ++round) {
        placeCameraForRound(cam, round);
        const Vec3 onGround(spot.x, 0, layout::kKickerZ[static_cast<size_t>(round)] + layout::kBallOffset.z + 2);
        const auto hit = Physics::raycast(cam.screenPointToRay(Vec2(cam.worldToScreenPoint(onGround))));
        ASSERT_TRUE(hit) << "round " << round;
        EXPECT_EQ("DrawSurface", hit->collider->gameObject().tag) << "round " << round;
        EXPECT_LT(distance(hit->point, onGround), 0.05f) << "round " << round;
    }
}

TEST_F(Shooting, StrokesFromTheBallToTheGoalMouthScoreRoundAfterRound) {
    const ScoreManager& sm = *ScoreManager::_instance;
    // Eleven goals: through rounds 0 and 1 into round 2, slow-motion shots included.
    for (int shot = 0; shot < 11; ++shot) {
        const Vec3& target = kMouthTargets[shot % std::size(kMouthTargets)];
        ASSERT_TRUE(shootAt(target)) << "shot " << shot << " at " << target.x << "," << target.y << " in round "
                                     << sm.GameLevel << " did not score";
        ASSERT_TRUE(lastCrossing) << "shot " << shot << " never crossed the goal line in flight";
        // The ball crosses the line where the finger lifted, give or take the flight's
        // straight run to its end marker 0.8 m behind the line.
        EXPECT_LT(distance(*lastCrossing, target), 0.3f)
            << "shot " << shot << " aimed at " << target.x << "," << target.y << " crossed at " << lastCrossing->x << ","
            << lastCrossing->y;
    }
    EXPECT_EQ(11, sm.PlayerScore);
    EXPECT_EQ(2, sm.GameLevel);
    eng.runUntil([&] { return !sm.LerpCamera && !sm.LerpBall; }, 5, kFrame);
    EXPECT_NEAR(layout::kCameraZ[2], camera().transform().position().z, 1e-3f);
    EXPECT_NEAR(layout::kKickerZ[2], GameManager::_instance->_player->transform().position().z, 1e-3f);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Shooting, EveryRoundsSpotScoresAndTheKickerStandsOnIt) {
    const ScoreManager& sm = *ScoreManager::_instance;
    int shot = 0;
    while (sm.GameLevel < 5 || sm.PlayerScore < 26) {
        ASSERT_LT(shot, 30) << "too many shots";
        const Vec3& target = kMouthTargets[shot % std::size(kMouthTargets)];
        ASSERT_TRUE(shootAt(target)) << "shot " << shot << " in round " << sm.GameLevel;
        ++shot;
        eng.runUntil([&] { return !sm.LerpCamera && !sm.LerpBall; }, 5, kFrame);
        const float kickerZ = GameManager::_instance->_player->transform().position().z;
        EXPECT_NEAR(layout::kKickerZ[static_cast<size_t>(sm.playerLevel)], kickerZ, 1e-3f) << "after shot " << shot;
    }
    EXPECT_EQ(26, shot);
}

// The player's kicker kicks every shot: the ball leaves as the swinging foot meets it.
TEST_F(Shooting, ThePlayersKickerKicksAsTheBallLeavesItsFoot) {
    const GameManager& gm = *GameManager::_instance;
    const Animator* kicker = gm._player->getComponent<Animator>();
    ASSERT_NE(kicker, nullptr);
    const Transform* foot = kicker->getBoneTransform(HumanBone::RightFoot);
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_TRUE(waitForBall());
        EXPECT_EQ("Idle", kicker->currentStateName()) << "shot " << shot;
        const float footAtRest = foot->position().z;
        const ParabolaController_Demo* flight = gm.Ball->getComponent<ParabolaController_Demo>();
        strokeTo(kMouthTargets[shot]);
        ASSERT_TRUE(flight->enabled()) << "shot " << shot;
        eng.frame(kFrame);
        EXPECT_EQ("Kick", kicker->currentStateName()) << "shot " << shot;
        EXPECT_GT(foot->position().z, footAtRest + 0.3f) << "shot " << shot << ": the foot is not through the ball";
    }
}

// Over every round change the camera glides into the new round's view: it ends where the
// round's view is, and no frame moves it more than the glide's own small last steps (the
// final placing of the camera used to jump 1.7 to 3.9 m sideways and up in one frame).
TEST_F(Shooting, TheCameraGlidesIntoEachRoundsViewWithoutAJump) {
    const ScoreManager& sm = *ScoreManager::_instance;
    const Transform& cam = camera().transform();
    int roundChanges = 0;
    for (int shot = 0; sm.GameLevel < 3; ++shot) {
        ASSERT_LT(shot, 20) << "too many shots";
        ASSERT_TRUE(waitForBall());
        const int roundBefore = sm.GameLevel;
        strokeTo(kMouthTargets[static_cast<size_t>(shot) % std::size(kMouthTargets)]);
        bool gliding = false;
        Vec3 before = cam.position();
        eng.runUntil(
            [&] {
                const Vec3 now = cam.position();
                if (gliding && !sm.LerpCamera) {
                    EXPECT_LT(distance(before, now), 0.25f)
                        << "the glide into round " << sm.GameLevel << " ends with a jump from " << before.x << ","
                        << before.y << "," << before.z << " to " << now.x << "," << now.y << "," << now.z;
                    ++roundChanges;
                }
                gliding = sm.LerpCamera && sm.GameLevel != roundBefore;
                before = now;
                return sm.GameLevel != roundBefore && !sm.LerpCamera && !sm.LerpBall;
            },
            sm.GameLevel == roundBefore && sm.PlayerScore % 5 != 4 ? 3.0f : 12.0f, kFrame);
        const Vec3 view(0, layout::kCameraHeights[static_cast<size_t>(sm.GameLevel)], layout::kCameraZ[static_cast<size_t>(sm.GameLevel)]);
        if (sm.GameLevel != roundBefore) {
            EXPECT_LT(distance(cam.position(), view), 1e-3f) << "round " << sm.GameLevel;
        }
    }
    EXPECT_EQ(3, roundChanges);
}

// A ball flying across the view (an opponent's shot) under the finger is no part of the
// stroke: the shot still ends where the finger went, in the net. The stroke used to land on
// such a ball and send the shot into the air where the ball had been.
TEST_F(Shooting, ABallUnderTheFingerDoesNotTakeTheStroke) {
    ASSERT_TRUE(waitForBall());
    silenceOpponents();
    ASSERT_TRUE(waitForBall());
    const Vec3 target(1.5f, 1.2f, layout::kGoalLineZ);
    // Two balls on the way from the player's ball to the target, as the camera sees it.
    Camera& cam = camera();
    const Vec2 from(cam.worldToScreenPoint(GameManager::_instance->Ball->transform().position()));
    const Vec2 to(cam.worldToScreenPoint(target));
    for (const float along : {0.5f, 0.9f}) {
        const Ray ray = cam.screenPointToRay(from + (to - from) * along);
        GameObject* ball = nullptr;
        scene().build([&] {
            ball = scene().createObject("AIFootball0");
            ball->layer = layout::kBallLayer;
            ball->addComponent<Rigidbody>()->setKinematic(true);
            ball->addComponent<SphereCollider>()->setRadius(0.45f);
        });
        ball->transform().setPosition(ray.origin + ray.direction * 14.0f);
    }
    eng.frame(kFrame);
    EXPECT_TRUE(shootAt(target)) << "the shot ended at " << lastEnd.x << "," << lastEnd.y << "," << lastEnd.z;
    EXPECT_GT(lastEnd.z, layout::kGoalLineZ) << "the stroke ended on a ball";
}

TEST_F(Shooting, CurvedStrokesToTheGoalMouthStillEndInTheNet) {
    const struct { Vec3 target; float sway; } strokes[] = {
        {{-2.0f, 1.0f, layout::kGoalLineZ}, 0.12f},   // bowed out to the right, ending low left
        {{2.0f, 2.0f, layout::kGoalLineZ}, -0.12f},   // bowed out to the left, ending high right
        {{0.0f, 1.5f, layout::kGoalLineZ}, 0.08f},
        {{-2.5f, 2.2f, layout::kGoalLineZ}, -0.1f},   // bowed the way it goes
    };
    for (const auto& s : strokes) {
        EXPECT_TRUE(shootAt(s.target, s.sway)) << "curved stroke to " << s.target.x << "," << s.target.y;
        EXPECT_GT(std::abs(lastBend), 0.2f) << "the stroke to " << s.target.x << "," << s.target.y << " flew straight";
    }
}

TEST_F(Shooting, StrokesWideOfThePostsOrOverTheBarEndOnTheMissColliderAndBreakTheStreak) {
    const Vec3 misses[] = {
        {-7.5f, 1.0f, layout::kGoalLineZ},  // wide left
        {7.0f, 1.5f, layout::kGoalLineZ},   // wide right
        {0.0f, 4.6f, layout::kGoalLineZ},   // over the bar
    };
    // An opponent's ball at the miss collider would lock it against the player's misses.
    ASSERT_TRUE(waitForBall());
    silenceOpponents();
    const ScoreManager& sm = *ScoreManager::_instance;
    const MissedCollider& miss = *scene().find("MissedCollider")->getComponent<MissedCollider>();
    int goals = 0;
    for (const Vec3& target : misses) {
        ASSERT_TRUE(shootAt(kMouthTargets[2])) << "the streak's goal";
        ++goals;
        ASSERT_EQ(1, sm.ContinuesShot);
        eng.runUntil([&] { return !miss.iscollide; }, 3, kFrame);  // the lockout of an earlier miss
        ASSERT_TRUE(waitForBall());
        strokeTo(target);
        EXPECT_TRUE(eng.runUntil([&] { return miss.iscollide; }, 4, kFrame))
            << "a stroke to " << target.x << "," << target.y << " never reached the miss collider";
        eng.runUntil([] { return false; }, 1.0f, kFrame);
        EXPECT_EQ(0, sm.ContinuesShot) << "a miss keeps the streak once its shot is over";
        EXPECT_EQ(goals, sm.PlayerScore) << "a stroke to " << target.x << "," << target.y << " scored";
    }
}

TEST_F(Shooting, AShotOffTheWoodworkBreaksTheStreakWhereverItComesToRest) {
    const float post = layout::kGoalHalfWidth + layout::kPostRadius;
    const float bar = layout::kGoalHeight + layout::kPostRadius;
    // Each stroke ends a little wide of the post or over the bar, as a player's near miss.
    struct Woodwork {
        Vec3 target;
        Vec2 struck;  // the centre of the post or bar in the goal line's plane; NaN: any along it
    };
    const float any = std::numeric_limits<float>::quiet_NaN();
    const Woodwork woodwork[] = {
        {{-post - 0.35f, 1.0f, layout::kGoalLineZ}, {-post, any}},  // left post
        {{post + 0.35f, 1.6f, layout::kGoalLineZ}, {post, any}},    // right post
        {{0.8f, layout::kGoalHeight + 0.25f, layout::kGoalLineZ}, {any, bar}},  // crossbar
    };
    // A flying ball touches the woodwork within its flight radius of the bar's axis.
    const float reach = 0.45f + layout::kPostRadius;
    const ScoreManager& sm = *ScoreManager::_instance;
    for (const Woodwork& w : woodwork) {
        const Vec3& target = w.target;
        ASSERT_TRUE(shootAt(kMouthTargets[2])) << "the streak's goal";
        ASSERT_GE(sm.ContinuesShot, 1);
        const int goals = sm.PlayerScore;
        eng.runUntil([] { return false; }, 2.1f, kFrame);  // every lockout of an earlier miss is over
        EXPECT_FALSE(shootAt(target)) << "a stroke to " << target.x << "," << target.y << " scored";
        const float off = std::isnan(w.struck.x) ? lastEnd.y - w.struck.y : lastEnd.x - w.struck.x;
        EXPECT_LT(std::abs(off), reach) << "the stroke to " << target.x << "," << target.y
                                        << " does not reach the woodwork: it ends at " << lastEnd.x << "," << lastEnd.y;
        EXPECT_EQ(0, sm.ContinuesShot) << "a shot off the woodwork at " << target.x << "," << target.y << " keeps the streak";
        EXPECT_EQ(goals, sm.PlayerScore);
    }
}

}  // namespace
