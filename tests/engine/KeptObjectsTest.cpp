// Objects kept across scene loads: they outlive the load with their behaviours and routines,
// hear pause and resume, and only whole root objects can be kept.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Loads one registered scene after another and checks that an object handed to keepAcrossLoads
// survives with its update, its routine and its pause hook. Keeper asks to be kept from its own
// start(), so a frame must run before the next load is requested. The second test covers what is
// refused: a child object, with one error logged.
struct Keeper : Behaviour {
    int updates = 0, ticks = 0;
    std::vector<bool> pauses;
    void start() override {
        Engine::get().keepAcrossLoads(gameObject());
        startRoutine(tick());
    }
    void update() override { ++updates; }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    Routine tick() {
        for (;;) {
            // Suspends the routine in each pass; without it the endless loop would never hand
            // control back to the frame.
            co_await wait(0.1f);
            ++ticks;
        }
    }
};

TEST(KeptObjects, AKeptObjectOutlivesLoadsAndKeepsItsHooksAndRoutines) {
    SceneManager::registerScene("KeptA", [](Scene& s) { s.createObject("Keeper")->addComponent<Keeper>(); });
    SceneManager::registerScene("KeptB", [](Scene& s) { s.createObject("Other"); });
    Engine eng;
    ASSERT_TRUE(eng.loadSceneNow("KeptA"));
    Ref<Keeper> keeper(eng.scene().liveComponents<Keeper>().at(0));
    // Runs start(), which registers the object as kept and starts the routine.
    eng.frames(2);
    SceneManager::loadScene("KeptB");
    eng.frames(1);
    ASSERT_EQ("KeptB", SceneManager::activeSceneName());
    ASSERT_TRUE(keeper) << "the load freed a kept object";
    EXPECT_TRUE(eng.scene().liveComponents<Keeper>().empty()) << "kept objects are not part of the new scene";
    // Baselines taken after the load, so that what is counted below happened in the new scene.
    const int updates = keeper->updates, ticks = keeper->ticks;
    eng.frames(30);
    EXPECT_EQ(updates + 30, keeper->updates);
    // Compared loosely, because how many waits of 0.1 fit into 30 frames depends on the frame
    // length.
    EXPECT_GT(keeper->ticks, ticks) << "its routine goes on";
    eng.setPaused(true);
    eng.setPaused(false);
    EXPECT_EQ((std::vector<bool>{true, false}), keeper->pauses);
}

TEST(KeptObjects, OnlyAWholeRootObjectCanBeKept) {
    Engine eng;
    Scene& scene = eng.loadEmptyScene();
    std::vector<std::string> errors;
    Log::setSink([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    GameObject* root = scene.createObject("Root");
    GameObject* child = scene.createObject("Child", &root->transform());
    EXPECT_FALSE(eng.keepAcrossLoads(*child));
    EXPECT_EQ(1u, errors.size());
    EXPECT_TRUE(eng.keepAcrossLoads(*root));
    // The sink holds a reference to the local errors vector, so it is removed before that goes out
    // of scope.
    Log::setSink({});
}

}  // namespace
