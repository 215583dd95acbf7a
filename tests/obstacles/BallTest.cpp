// A ball carrying Ball flies at the origin, knocks over the figure standing there and has it
// get up after the level's delay.
#include "RagdollFixture.h"

namespace {

using State = RagdollHelper::RagdollState;

TEST_F(RagdollFixture, ABallKnocksAFigureDownAndItGetsUpAfterTheDelay) {
    addFigure(Vec3(0), 180);
    engine::instantiate(scenes::knockerBallTemplate(), Vec3(0, 2, -3.5f), Quat(1, 0, 0, 0));
    ASSERT_TRUE(eng.runUntil([&] { return helper->ragdolled(); }, 1)) << "the ball reached the figure";
    const float hit = engine::Time::time();
    EXPECT_EQ(helper->currentState(), State::ragdolled);

    seconds(0.5f);
    EXPECT_LT(bone(HumanBone::Head).position().y, 1.2f) << "it is falling";
    ASSERT_TRUE(eng.runUntil([&] { return helper->currentState() != State::ragdolled; }, 2));
    EXPECT_NEAR(engine::Time::time() - hit, 1.5f, 1.5f / 60);
    ASSERT_TRUE(eng.runUntil([&] { return helper->currentState() == State::animated; }, 1));
    seconds(0.5f);
    EXPECT_GT(bone(HumanBone::Head).position().y, 1.5f) << "it stands again";
    EXPECT_NEAR(figure->transform().position().y, 0, 1e-3f);
}

TEST_F(RagdollFixture, ABallRollingOnTheFloorKnocksNothingOver) {
    // A floor tagged "Plane" under a figure: the ball's own contacts with it change nothing, and
    // nor do contacts with an object that is no knock-down figure.
    scene->build([&] {
        engine::GameObject& plane = scenes::makeObject(*scene, "Plane", nullptr, Vec3(0, -0.05f, 0));
        plane.tag = "Plane";
        scenes::addBox(plane, Vec3(6, 0.1f, 6));
        scenes::addBox(scenes::makeObject(*scene, "Wall", nullptr, Vec3(0, 0.5f, -1)), Vec3(4, 1, 0.2f));
    });
    addFigure(Vec3(0), 180);
    engine::instantiate(scenes::knockerBallTemplate(), Vec3(0, 0.2f, -3), Quat(1, 0, 0, 0));
    seconds(2);
    EXPECT_EQ(helper->currentState(), State::animated);
}

}  // namespace
