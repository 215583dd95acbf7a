// The "Figures" scene: its figures walk, kick, dive and go limp through their controllers,
// and the trace shows it.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "obstacles/RagdollHelper.h"
#include "scenes/FiguresDemo.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Each test gets a fresh engine running the "Figures" scene and steps it frame by frame. Trace
// lines collect in `lines` meanwhile, so a test can compare what was traced with the counters and
// states the scene's components hold. The sink is set and tracing enabled before the scene loads,
// so lines traced during loading are collected too.
struct FiguresScene : ::testing::Test {
    Engine eng;
    std::vector<std::string> lines;
    void SetUp() override {
        Settings::openInMemory();
        registerScenes();
        // Cuts the text up to and including the first space, so count() can match whole lines
        // exactly. A line without a space stays whole, since npos + 1 wraps to 0.
        Trace::setSink([this](const std::string& line) { lines.push_back(line.substr(line.find(' ') + 1)); });
        Trace::setEnabled(true);
        ASSERT_TRUE(eng.loadSceneNow("Figures"));
    }
    void TearDown() override {
        Trace::setEnabled(false);
        // The sink captures `this`, so it must not outlive the fixture.
        Trace::setSink({});
    }
    template <class T>
    T* only() {
        // Null means none or several, so callers assert the result before using it.
        const auto all = eng.scene().liveComponents<T>();
        return all.size() == 1 ? all.front() : nullptr;
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

TEST_F(FiguresScene, TheFiguresWalkKickDiveAndGoLimpAndTheTraceSaysSo) {
    auto* limp = only<scenes::FigureLimpLoop>();
    auto* walker = only<scenes::FigureCircleWalker>();
    auto* kicker = only<scenes::FigureKickLoop>();
    auto* keeper = only<scenes::FigureDiveLoop>();
    ASSERT_TRUE(limp && walker && kicker && keeper);
    GameObject& figure = limp->gameObject();
    const auto bodies = figure.getComponentsInChildren<Rigidbody>(true);
    ASSERT_EQ(bodies.size(), 11u);

    // 354 frames here and 12 more below bracket the 6 s mark: the last look at the limp figure,
    // then the first after it stands.
    eng.frames(5.9f * 60);  // the limp figure went down at 3 s
    ASSERT_TRUE(limp->limp());
    for (const Rigidbody* b : bodies) {
        EXPECT_FALSE(b->isKinematic());
        EXPECT_LT(glm::length(b->velocity()), 0.1f) << b->gameObject().name << " at rest before it stands up";
    }
    eng.frames(0.2f * 60);
    ASSERT_FALSE(limp->limp());
    const Transform* hips = figure.getComponent<Animator>()->getBoneTransform(HumanBone::Hips);
    EXPECT_NEAR(hips->position().y, 0.98f, 0.05f) << "standing again";
    for (const Rigidbody* b : bodies) EXPECT_TRUE(b->isKinematic());

    EXPECT_EQ(count("anim \"Kicker\" \"Kick\" true"), kicker->kicks);
    EXPECT_EQ(count("anim \"Keeper\" \"Jump\" true"), 1);
    EXPECT_EQ(count("animevent \"Keeper\" \"GoForBallFalse\""), keeper->landings);
    EXPECT_EQ(keeper->landings, 1);
    EXPECT_EQ(count("animevent \"Walker\" \"Step\""), walker->steps);
    // 6.1 s at two steps a second gives about 12, so 11 leaves one to spare.
    EXPECT_GE(walker->steps, 11);  // two steps a second for six seconds
    EXPECT_GE(count("kinematic \"Hips\" false of \"Limp\""), 1) << "a limb's line names its figure";
}

TEST_F(FiguresScene, ThrownBallsKnockTheFigureOverAndItGetsUpAndWalksBackEachTime) {
    auto* thrower = only<scenes::FigureBallThrower>();
    auto* back = only<scenes::FigureWalkBack>();
    ASSERT_TRUE(thrower && back);
    auto* helper = back->gameObject().getComponent<RagdollHelper>();
    const Transform& root = back->transform();
    const Transform& head = *back->gameObject().getComponent<Animator>()->getBoneTransform(HumanBone::Head);
    // Starting at the origin lets the final distance from the origin serve as the distance from
    // home.
    ASSERT_LT(glm::length(root.position()), 1e-4f) << "it stands at the origin, where the balls fly";

    int falls = 0, getUps = 0;
    // Starts above any head height here, so if the figure never goes down the check below 0.5
    // fails.
    float lowestHead = 10;
    auto last = helper->currentState();
    for (int frame = 0; frame < 19 * 60; ++frame) {
        eng.frames(1);
        const auto now = helper->currentState();
        // Only a change of state counts, so a fall lasting many frames adds one.
        if (now != last && now == RagdollHelper::RagdollState::ragdolled) ++falls;
        if (now != last && now == RagdollHelper::RagdollState::animated) ++getUps;
        if (now == RagdollHelper::RagdollState::ragdolled) lowestHead = std::min(lowestHead, head.position().y);
        if (now == RagdollHelper::RagdollState::blendToAnim) {
            EXPECT_GE(root.position().y, 0);
        }
        last = now;
    }
    EXPECT_EQ(thrower->thrown, 3);
    EXPECT_EQ(falls, 3) << "every ball knocks it over";
    EXPECT_EQ(getUps, 3);
    EXPECT_LT(lowestHead, 0.5f) << "it lay on the lawn";
    EXPECT_GT(head.position().y, 1.5f) << "standing";
    Vec3 offHome = root.position();
    // Height is dropped, leaving the distance along the ground.
    offHome.y = 0;
    EXPECT_LT(glm::length(offHome), 0.06f) << "back where it stood";
    // A dot product above 0.99 means within about 8 degrees of -Z.
    EXPECT_GT(glm::dot(root.forward(), Vec3(0, 0, -1)), 0.99f) << "facing the way it stood";
}

}  // namespace
