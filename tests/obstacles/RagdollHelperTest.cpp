// Knocking a figure down and getting it up again: the states, the alignment under the lying
// ragdoll, the blend back into the animation and the level's get-up delays.
#include "RagdollFixture.h"

#include "match/GameManager.h"
#include "obstacles/RagdollperAll.h"

#include <algorithm>
#include <cmath>

namespace {

using State = RagdollHelper::RagdollState;

TEST_F(RagdollFixture, OnlyAnAnimatedFigureFallsAndOnlyALyingOneGetsUp) {
    addFigure();
    ASSERT_EQ(helper->currentState(), State::animated);
    EXPECT_FALSE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(true));

    helper->setRagdolled(false);  // animated: nothing
    EXPECT_EQ(helper->currentState(), State::animated);
    EXPECT_TRUE(animator().enabled());

    helper->setRagdolled(true);
    EXPECT_EQ(helper->currentState(), State::ragdolled);
    EXPECT_TRUE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(false));
    EXPECT_FALSE(animator().enabled());

    seconds(1);
    helper->setRagdolled(false);
    EXPECT_EQ(helper->currentState(), State::blendToAnim);
    EXPECT_TRUE(helper->ragdolled());
    EXPECT_TRUE(allKinematic(true));
    EXPECT_TRUE(animator().enabled());

    eng.frames(3);
    helper->setRagdolled(true);  // getting up: it carries on getting up
    EXPECT_EQ(helper->currentState(), State::blendToAnim);
    EXPECT_TRUE(allKinematic(true));
    helper->setRagdolled(false);  // blending: nothing
    EXPECT_EQ(helper->currentState(), State::blendToAnim);

    seconds(0.6f);
    EXPECT_EQ(helper->currentState(), State::animated);
    EXPECT_FALSE(helper->ragdolled());
}

struct WorldPose {
    Vec3 position;
    Quat rotation;
};

// Every bone's world pose.
std::vector<WorldPose> poseOf(const engine::Animator& animator) {
    std::vector<WorldPose> out;
    for (size_t i = 0; i < engine::kHumanBoneCount; ++i) {
        const engine::Transform& t = *animator.getBoneTransform(static_cast<HumanBone>(i));
        out.push_back({t.position(), t.rotation()});
    }
    return out;
}

float angleBetween(const Quat& a, const Quat& b) { return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b))))); }

Vec3 flat(Vec3 v) {
    v.y = 0;
    return glm::normalize(v);
}

// A figure struck by a ball goes limp at the hit and is thrown the way the ball went; one
// knocked down with no ball at it (a tap on the stairs) only falls from where it stood.
TEST_F(RagdollFixture, AStruckFigureTakesTheBallsMomentumAtTheHit) {
    struct Case {
        const char* name;
        bool ball;
        Vec3 ballVelocity;  // zero: a flying ball, whose flight moves it
        float thrownZ;      // the head at least this far along z after 0.25 s (< 0: towards -z)
    };
    const Case cases[] = {
        {"a flying ball from behind", true, Vec3(0), 0.2f},
        {"a bouncing ball from in front", true, Vec3(0, 0, -12), -0.06f},
        {"no ball", false, Vec3(0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        addFigure();
        const Vec3 chest = bone(HumanBone::Chest).position();
        const Vec3 head = bone(HumanBone::Head).position();
        if (c.ball) {
            scene->build([&] {
                engine::GameObject& ball = scenes::makeObject(*scene, "Ball", nullptr,
                                                              chest + Vec3(0, 0, c.ballVelocity.z < 0 ? 0.5f : -0.5f));
                ball.tag = "Ball";
                auto* body = ball.addComponent<engine::Rigidbody>();
                body->setUseGravity(false);
                body->setMass(1);
                body->setVelocity(c.ballVelocity);
            });
        }
        helper->setRagdolled(true);
        seconds(0.25f);
        const float moved = bone(HumanBone::Head).position().z - head.z;
        if (c.thrownZ > 0) {
            EXPECT_GT(moved, c.thrownZ);
        } else if (c.thrownZ < 0) {
            EXPECT_LT(moved, c.thrownZ);
        } else {
            EXPECT_LT(std::abs(moved), 0.05f) << "a figure nothing struck is thrown";
        }
    }
}

TEST_F(RagdollFixture, AGetUpFirstHoldsTheLyingPoseWhileTheRootComesUnderItAndTurns) {
    addFigure(Vec3(0), 0);
    knockDownAndSettle(Vec3(2.5f, 0, 0));  // it falls to its right, along +x
    engine::Transform& root = figure->transform();
    helper->setRagdolled(false);
    const std::vector<WorldPose> lying = poseOf(animator());
    const Vec3 lyingHips = bone(HumanBone::Hips).position();
    const Vec3 lyingHeading = flat(bone(HumanBone::Head).position() -
                                   (bone(HumanBone::LeftToes).position() + bone(HumanBone::RightToes).position()) * 0.5f);
    // The shove laid it down to its right: lying, its head far to one side of its feet.
    ASSERT_LT(bone(HumanBone::Head).position().y, 0.4f) << "it lies";
    ASSERT_GT(std::abs(lyingHeading.x), 0.6f) << "the shove laid it along x, give or take 50 degrees";

    for (int frame = 0; frame < 2; ++frame) {  // within the first 0.05 s
        eng.frames(1);
        const std::vector<WorldPose> now = poseOf(animator());
        ASSERT_EQ(now.size(), lying.size());
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_LT(glm::length(now[i].position - lying[i].position), 1e-4f) << "part " << i;
            EXPECT_LT(angleBetween(now[i].rotation, lying[i].rotation), 0.1f) << "part " << i;
        }
        // The root stands on the lawn under the lying hips, facing the way the figure lies.
        EXPECT_FLOAT_EQ(root.position().y, 0);
        const Vec3 animatedHips = root.transformPoint(animator().skeleton().restPosition(HumanBone::Hips) + Vec3(0, -0.05f, 0));
        EXPECT_NEAR(animatedHips.x, lyingHips.x, 1e-3f);
        EXPECT_NEAR(animatedHips.z, lyingHips.z, 1e-3f);
        EXPECT_GT(glm::dot(flat(root.forward()), lyingHeading), 0.999f);
    }
}

TEST_F(RagdollFixture, TheBlendFallsLinearlyAndMovesOnlyTheHipsByPosition) {
    addFigure(Vec3(0), 30);
    helper->ragdollToAnimBlendTime = 0.5f;
    knockDownAndSettle(Vec3(0, 0, -2.5f));
    helper->setRagdolled(false);
    const float began = engine::Time::time();
    const Vec3 storedHips = bone(HumanBone::Hips).position();
    engine::Transform& root = figure->transform();
    engine::Transform& hips = bone(HumanBone::Hips);
    const engine::Skeleton& skeleton = animator().skeleton();
    eng.frames(4);  // past the alignment: the root no longer moves

    while (helper->currentState() == State::blendToAnim) {
        const float expected = std::clamp(1 - (engine::Time::time() - began - 0.05f) / 0.5f, 0.0f, 1.0f);
        const Vec3 animatedHips = root.transformPoint(skeleton.restPosition(HumanBone::Hips) + Vec3(0, -0.05f, 0));
        const Vec3 blended = glm::mix(animatedHips, storedHips, expected);
        EXPECT_LT(glm::length(hips.position() - blended), 1e-3f) << "at blend " << expected;
        // Every other bone keeps its built length: blended by rotation alone.
        for (size_t i = 1; i < engine::kHumanBoneCount; ++i) {
            const auto b = static_cast<HumanBone>(i);
            EXPECT_LT(glm::length(bone(b).localPosition() - skeleton.restPosition(b)), 1e-4f) << engine::humanBoneName(b);
        }
        eng.frames(1);
        ASSERT_LT(engine::Time::time() - began, 0.6f) << "the get-up takes 0.55 s";
    }
    EXPECT_EQ(helper->currentState(), State::animated);
    EXPECT_GE(engine::Time::time() - began, 0.55f - 1e-3f);
    // Animated again: the still pose exactly, not what the blend left behind.
    const Quat knee = skeleton.restRotation(HumanBone::LeftLowerLeg) * engine::euler(15, 0, 0);
    eng.frames(2);
    EXPECT_LT(angleBetween(bone(HumanBone::LeftLowerLeg).localRotation(), knee), 0.05f);
    EXPECT_LT(angleBetween(bone(HumanBone::LeftHand).localRotation(), skeleton.restRotation(HumanBone::LeftHand)), 0.05f);
}

// Where the root is put while it gets up: on the highest ground under the lying hips that is
// not the figure itself, never below 0. The figure lies on a high thin shelf; under the shelf
// a mat (the figure's own or another object) sits above or below the lawn.
TEST_F(RagdollFixture, TheGroundUnderAGetUpIsNeverTheFigureItselfNorBelowZero) {
    struct Case {
        const char* what;
        bool matIsFigures;
        float matTop;
        bool lawn;
        float ground;
    };
    const Case cases[] = {
        {"another object's mat", false, 0.3f, true, 0.3f},
        {"the figure's own mat", true, 0.3f, true, 0},
        {"a pit", false, -0.4f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene = &eng.loadEmptyScene();
        if (c.lawn) scenes::addBox(scenes::makeObject(*scene, "Ground", nullptr, Vec3(0, -0.5f, 0)), Vec3(40, 1, 40));
        scenes::addBox(scenes::makeObject(*scene, "Shelf", nullptr, Vec3(0, 1.35f, 0)), Vec3(8, 0.1f, 8));
        addFigure(Vec3(0, 1.4f, 0));
        engine::GameObject& mat = scenes::makeObject(*scene, "Mat", c.matIsFigures ? &figure->transform() : nullptr, Vec3(0));
        mat.transform().setPosition(Vec3(0, c.matTop - 0.05f, 0));
        scenes::addBox(mat, Vec3(8, 0.1f, 8));
        knockDownAndSettle(Vec3(0, 0, 2));
        ASSERT_GT(bone(HumanBone::Hips).position().y, 1.4f) << "it lies on the shelf";
        helper->setRagdolled(false);
        eng.frames(1);
        EXPECT_NEAR(figure->transform().position().y, c.ground, 1e-3f);
    }
}

TEST_F(RagdollFixture, MakeTobackWaitsByThePlayersLevelAndGetsTheFigureUpOnce) {
    struct Case {
        int totalLevel;
        float wait;
    };
    const Case cases[] = {{0, 1.5f}, {5, 1.5f}, {6, 1.0f}, {15, 1.0f}, {16, 0.7f}, {40, 0.7f}};
    addFigure();
    engine::GameObject& game = scenes::makeObject(*scene, "GameManager", nullptr);
    auto* manager = game.addComponent<GameManager>();
    manager->setEnabled(false);  // registered, its match never starts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalLevel);
        manager->TotalLevel = c.totalLevel;
        helper->setRagdolled(true);
        helper->BackToNormal();
        helper->BackToNormal();
        helper->BackToNormal();
        const float asked = engine::Time::time();
        ASSERT_TRUE(eng.runUntil([&] { return helper->currentState() != State::ragdolled; }, 3));
        EXPECT_NEAR(engine::Time::time() - asked, c.wait, 1.5f / 60);
        EXPECT_EQ(helper->currentState(), State::blendToAnim);
        // The other two find it getting up and leave it be: it is up 0.55 s later and stays up.
        seconds(0.6f);
        EXPECT_EQ(helper->currentState(), State::animated);
        seconds(0.5f);
        EXPECT_EQ(helper->currentState(), State::animated);
    }
}

}  // namespace

namespace {

TEST_F(RagdollFixture, EveryLimbOfALinkedFigureLeadsABallToItsFigure) {
    scene->build([&] {
        figure = &scenes::makeObject(*scene, "Pyramid figure", nullptr, Vec3(0));
        helper = &scenes::addKnockDownRig(*figure, scenes::looks::walker(), standingController(),
                                          {.limbTag = "PyramindPerson", .linkLimbs = true, .blendTime = 0.8f});
    });
    eng.frames(1);
    EXPECT_FLOAT_EQ(helper->ragdollToAnimBlendTime, 0.8f);
    const auto colliders = figure->getComponentsInChildren<engine::Collider>(true);
    ASSERT_EQ(colliders.size(), 11u);
    for (const engine::Collider* c : colliders) {
        const engine::GameObject& limb = c->gameObject();
        EXPECT_EQ(limb.tag, "PyramindPerson") << limb.name;
        const auto* link = limb.getComponent<RagdollperAll>();
        ASSERT_NE(link, nullptr) << limb.name;
        EXPECT_EQ(link->_rag.get(), helper) << limb.name;
    }
}

}  // namespace
