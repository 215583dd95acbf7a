// Spent balls in the game scene: once a shot is over its ball stays as scenery or as a body at
// rest, on the grass at its drawn size, without its fever flames, and never in the way of a
// later shot.
#include "GameSceneFixture.h"

#include "goal/MissedCollider.h"
#include "scenes/GameLayout.h"
#include "shot/DontGoThroughThings.h"

#include <cmath>

using namespace engine;
using scenes::testing::GameSceneFixture;
using scenes::testing::kFrame;
namespace layout = scenes::layout;

namespace {

const Vec3 kCentre{0.0f, 1.4f, layout::kGoalLineZ};
const Vec3 kLowLeft{-2.6f, 0.35f, layout::kGoalLineZ};
const Vec3 kWideRight{7.0f, 1.0f, layout::kGoalLineZ};

struct SpentBalls : GameSceneFixture {
    void SetUp() override {
        GameSceneFixture::SetUp();
        GameManager::_instance->_MgoalKeepar = {"NoKeeper", [](GameObject&) {}};
    }

    // Every player ball but the one waiting on the spot.
    std::vector<GameObject*> spentBalls() {
        std::vector<GameObject*> out;
        const GameObject* current = GameManager::_instance->Ball.get();
        for (const auto& object : scene().objects())
            if (object->name == "Playerball" && object.get() != current && !object->isDestroying())
                out.push_back(object.get());
        return out;
    }

    void settle(float seconds = 4) { eng.runUntil([] { return false; }, seconds, kFrame); }

    // A wide shot that ends against the miss wall; its ball is left lying as a body.
    GameObject* missWide() {
        EXPECT_TRUE(waitForBall());
        GameObject* ball = GameManager::_instance->Ball.get();
        strokeTo(kWideRight);
        settle();
        return ball;
    }
};

TEST_F(SpentBalls, LieOnTheGrassAtTheirDrawnSizeScoredOnesFrozen) {
    ASSERT_TRUE(shootAt(kCentre));
    ASSERT_TRUE(shootAt(kLowLeft)) << "a low shot that stays near the grass";
    missWide();
    settle();
    ASSERT_TRUE(waitForBall());

    const std::vector<GameObject*> spent = spentBalls();
    ASSERT_EQ(3u, spent.size());
    int frozen = 0;
    for (GameObject* ball : spent) {
        const Vec3 at = ball->transform().position();
        EXPECT_NEAR(layout::kBallRadius, at.y, 0.03f) << "a spent ball at " << at.x << "," << at.y << "," << at.z;
        if (!ball->getComponent<Rigidbody>()) {
            ++frozen;
            EXPECT_EQ(nullptr, ball->getComponent<SphereCollider>()) << "a frozen ball keeps its collider";
        } else {
            ASSERT_NE(nullptr, ball->getComponent<SphereCollider>());
            EXPECT_FLOAT_EQ(layout::kBallRadius, ball->getComponent<SphereCollider>()->radius());
        }
    }
    EXPECT_EQ(2, frozen) << "both scored balls, the low one too, freeze as scenery";
}

TEST_F(SpentBalls, NeverStopOrDeflectALaterShot) {
    // Earlier balls lying right in the next shot's way: one in the lane, one on the goal line.
    GameObject* first = missWide();
    GameObject* second = missWide();
    ASSERT_TRUE(first && second && first->getComponent<Rigidbody>() && second->getComponent<Rigidbody>());
    // Carried there by hand: their sweeps would take the jump for a flight through the net.
    for (GameObject* ball : {first, second}) ball->getComponent<DontGoThroughThings>()->setEnabled(false);
    const Vec3 lane(0, layout::kBallRadius, layout::kGoalLineZ - 6);
    const Vec3 line(0, 1.2f, layout::kGoalLineZ - 0.3f);
    first->getComponent<Rigidbody>()->setPosition(lane);
    second->getComponent<Rigidbody>()->setUseGravity(false);
    second->getComponent<Rigidbody>()->setPosition(line);
    second->getComponent<Rigidbody>()->setVelocity(Vec3(0));
    eng.frame(kFrame);
    ASSERT_LT(distance(line, second->transform().position()), 0.05f);

    const int before = ScoreManager::_instance->PlayerScore;
    const Vec3 targets[] = {{0, 0.35f, layout::kGoalLineZ}, kCentre, {0, 1.2f, layout::kGoalLineZ}};
    for (const Vec3& target : targets) {
        ASSERT_TRUE(shootAt(target)) << "a shot to " << target.x << "," << target.y << " through the spent balls";
        EXPECT_LT(distance(lane, first->transform().position()), 0.05f) << "the ball in the lane was hit";
        EXPECT_LT(distance(line, second->transform().position()), 0.05f)
            << "the ball on the line was hit, now at " << second->transform().position().x << ","
            << second->transform().position().y << "," << second->transform().position().z;
    }
    EXPECT_EQ(before + 3, ScoreManager::_instance->PlayerScore);
}

TEST_F(SpentBalls, AFeverBallsFlamesGoOutWhenItIsHandedOver) {
    ASSERT_TRUE(waitForBall());
    ScoreManager::_instance->ContinuesShot = 2;  // one more goal makes the next ball a fever ball
    ASSERT_TRUE(shootAt(kCentre));
    ASSERT_TRUE(waitForBall());
    const Ref<ForceToBall> fever = GameManager::_instance->Ball->getComponent<ForceToBall>();
    ASSERT_TRUE(fever->IsFevarBarFull);
    const Ref<GameObject> flames = fever->_effect;
    ASSERT_TRUE(flames && flames->activeInHierarchy());
    strokeTo(kCentre);
    ASSERT_TRUE(eng.runUntil([&] { return !fever || fever->istouch; }, 3, kFrame));
    eng.frame(kFrame);
    EXPECT_FALSE(flames) << "a spent fever ball keeps glowing";
}

// A fever ball that ends its flight short of the goal, where no miss collider is, has missed:
// the next ball is an ordinary one.
TEST_F(SpentBalls, AFeverBallThatFallsShortEndsTheRun) {
    ASSERT_TRUE(waitForBall());
    ScoreManager::_instance->ContinuesShot = 3;
    GameManager::_instance->Ball->getComponent<ForceToBall>()->IsFevarBarFull = true;
    strokeTo(Vec3(0, 0.2f, layout::kGoalLineZ - 7));
    ASSERT_TRUE(waitForBall());
    EXPECT_EQ(0, ScoreManager::_instance->ContinuesShot);
    EXPECT_FALSE(GameManager::_instance->Ball->getComponent<ForceToBall>()->IsFevarBarFull);
}

}  // namespace
