// The engine: the current scene, the scene registry and the frame loop.
//
// One frame, in this order (Engine::frame):
//   1. input is sampled (press began / held / released this frame);
//   2. fixed steps while the scaled-time accumulator holds 0.02 s: fixedUpdate() of all
//      behaviours, one physics step, then trigger events, then collision events;
//   3. start() for new behaviours, then update();
//   4. timed routines whose wait has ended resume, then tweens advance (Tweens.h);
//   5. animation controllers pose their skeletons and fire their clip events;
//   6. lateUpdate();
//   7. deferred destruction; settings changes are saved; a requested scene load replaces
//      the scene;
//   8. (window mode) the platform renders and presents.
// One frame's scaled time is capped at a third of a second, so a stall never floods the loop
// with fixed steps; a paused engine accumulates nothing.
//
// Objects kept across loads (keepAcrossLoads) live in a second scene that no load replaces; it
// runs the same steps right after the current scene's, and hears the same pause and resume.
// Only the current scene is drawn.
#pragma once

#include "engine/Scene.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void registerScene(const std::string& name, SceneBuilder builder);
    static bool has(const std::string& name);
    static std::vector<std::string> names();
    // Deferred to the end of the frame; an unknown name logs one line and changes nothing.
    static void loadScene(const std::string& name);
    static std::string activeSceneName();
};

class Engine {
public:
    Engine();   // resets time, input and haptics records; one Engine at a time
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& get();
    static bool exists();

    // Replaces the current scene now (outside a frame); false for an unknown name.
    bool loadSceneNow(const std::string& name);
    // An empty scene (tests build their fixtures into it).
    Scene& loadEmptyScene(const std::string& name = "Test");
    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }

    // Runs one frame of `realDeltaTime` unscaled seconds.
    void frame(float realDeltaTime);
    // Runs `n` frames of `dt` each (tests, headless).
    void frames(int n, float dt = 1.0f / 60.0f);
    // Runs frames until `done` returns true or `maxSeconds` of game time pass; false on timeout.
    bool runUntil(const std::function<bool()>& done, float maxSeconds, float dt = 1.0f / 60.0f);

    void setPaused(bool paused);  // raises onApplicationPause on every live behaviour

    // Moves a root object (and everything under it) out of the current scene into the scene of
    // kept objects, which no scene load replaces; the move happens at the end of the frame,
    // before a requested load. False, with one log line, for an object that has a parent or is
    // being destroyed. Kept objects take part in no ray cast or contact of the current scene
    // and are not drawn.
    bool keepAcrossLoads(GameObject& root);
    bool hasKeptObjects() const { return kept_ && !kept_->objects().empty(); }
    Scene* keptScene() { return kept_.get(); }
    bool paused() const { return paused_; }

    // Hooks the platform or a test runs at fixed points of the frame.
    std::function<void()> beforeInputSample;  // e.g. the autoplay bot feeding Input
    std::function<void()> animationStep;     // step 5

    void requestLoad(const std::string& name) { pendingLoad_ = name; }

private:
    void replaceScene(const std::string& name, const SceneBuilder& builder);
    void moveKeptObjects();
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> kept_;  // made on the first keepAcrossLoads
    std::vector<Ref<GameObject>> toKeep_;
    std::string pendingLoad_;
    double accumulator_ = 0;
    bool paused_ = false;
};

}  // namespace engine
