// The "Demo" scene: bodies fall, the hoop counts them, the dropper's routine keeps going.
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Settings.h"
#include "scenes/DemoCounter.h"
#include "scenes/DemoDropper.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

using namespace engine;
using scenes::DemoCounter;
using scenes::DemoDropper;

namespace {

// Loads the "Demo" scene afresh for each test, runs it for 600 frames and compares what its parts
// report with what is in the scene. The dropper says how many bodies it released, the hoop how
// many entered, and the bodies themselves show where they ended up.
struct DemoScene : ::testing::Test {
    Engine eng;
    void SetUp() override {
        Settings::openInMemory();
        registerScenes();
        ASSERT_TRUE(eng.loadSceneNow("Demo"));
    }
    // Returns null both when there is no such component and when there are several, so a non-null
    // result also proves it is the single one.
    template <class T>
    T* only() {
        const auto all = eng.scene().liveComponents<T>();
        return all.size() == 1 ? all.front() : nullptr;
    }
};

TEST_F(DemoScene, SixHundredFramesDropEveryBodyThroughTheHoopOntoTheGround) {
    eng.frames(600);
    const DemoDropper* dropper = only<DemoDropper>();
    const DemoCounter* hoop = only<DemoCounter>();
    ASSERT_NE(dropper, nullptr);
    ASSERT_NE(hoop, nullptr);
    // The routine has released its full number, so no body is still to come when the others are
    // counted.
    EXPECT_EQ(dropper->count, dropper->dropped());
    // Three bodies stand in the scene from the start, the rest come from the routine.
    EXPECT_EQ(dropper->dropped() + 3, hoop->entered());

    int resting = 0;
    for (const auto& object : eng.scene().objects()) {
        const Rigidbody* body = object->getComponent<Rigidbody>();
        if (!body) continue;
        const Vec3 p = body->position();
        EXPECT_GT(p.y, 0.0f) << body->gameObject().name << " sank into the ground";
        EXPECT_LT(p.y, 1.5f) << body->gameObject().name << " did not come down";
        EXPECT_LT(glm::length(body->velocity()), 0.5f) << body->gameObject().name << " is still moving";
        ++resting;
    }
    // Each object with a body was counted, at rest or not, so this catches a lost or surplus body.
    EXPECT_EQ(dropper->dropped() + 3, resting);
}

TEST_F(DemoScene, TheHoopLabelShowsTheCount) {
    eng.frames(600);
    const DemoCounter* hoop = only<DemoCounter>();
    ASSERT_NE(hoop, nullptr);
    ASSERT_TRUE(hoop->label);
    EXPECT_EQ("Through the hoop: " + std::to_string(hoop->entered()), hoop->label->text());
    // Without this, a label and a counter both stuck at 0 would pass.
    EXPECT_GT(hoop->entered(), 0);
}

}  // namespace
