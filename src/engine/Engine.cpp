/*
 * Advances the game frame by frame over the current scene and, once objects are kept, a second
 * scene beside it. Input is sampled first, then simulation and hooks run, and destruction, moves
 * between scenes and scene replacement come last, when no pass is walking the objects. Load and
 * keep requests only store what the end of a frame consumes, so a hook can make them. The scene
 * registry is separate from the engine and outlives it.
 */
#include "engine/Engine.h"

#include "engine/Animator.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/InputTape.h"
#include "engine/Log.h"
#include "engine/RenderPose.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"
#include "engine/UI.h"

#include <algorithm>

namespace engine {

namespace {
Engine* gEngine = nullptr;
std::string gActiveSceneName;

// Built on first use, so a scene can be registered even during static initialisation in another
// source file.
std::map<std::string, SceneBuilder>& registry() {
    static std::map<std::string, SceneBuilder> r;
    return r;
}
}  // namespace

// ---- SceneManager ----

void SceneManager::registerScene(const std::string& name, SceneBuilder builder) { registry()[name] = std::move(builder); }

bool SceneManager::has(const std::string& name) { return registry().count(name) > 0; }

std::vector<std::string> SceneManager::names() {
    std::vector<std::string> out;
    for (const auto& [name, builder] : registry()) out.push_back(name);
    return out;
}

void SceneManager::loadScene(const std::string& name) {
    if (!has(name)) {
        Log::error("cannot load scene \"" + name + "\": no scene of that name; staying in \"" + gActiveSceneName + "\"");
        return;
    }
    Engine::get().requestLoad(name);
}

std::string SceneManager::activeSceneName() { return gActiveSceneName; }

// ---- Engine ----

Engine::Engine() {
    assert(!gEngine && "one Engine at a time");
    gEngine = this;
    Time::reset();
    Input::reset();
    Haptics::clearRecorded();
    Haptics::setEnabled(false);
    Tweens::clear();
}

Engine::~Engine() {
    // The scenes go while gEngine is still set, so code that runs during their teardown can still
    // reach Engine::get().
    scene_.reset();
    kept_.reset();
    Tweens::clear();
    gEngine = nullptr;
    gActiveSceneName.clear();
}

Engine& Engine::get() {
    assert(gEngine && "no Engine");
    return *gEngine;
}

bool Engine::exists() { return gEngine != nullptr; }

void Engine::replaceScene(const std::string& name, const SceneBuilder& builder) {
    Trace::scene(name);
    scene_.reset();
    scene_ = std::make_unique<Scene>(name);
    gActiveSceneName = name;
    // Time left over from the old scene must not count towards the new one's first fixed step.
    accumulator_ = 0;
    RenderPose::clear();
    if (builder) scene_->build([&] { builder(*scene_); });
    scene_->flushCloneTraces();
}

bool Engine::loadSceneNow(const std::string& name) {
    if (!SceneManager::has(name)) {
        Log::error("cannot load scene \"" + name + "\": no scene of that name");
        return false;
    }
    replaceScene(name, registry()[name]);
    return true;
}

Scene& Engine::loadEmptyScene(const std::string& name) {
    replaceScene(name, nullptr);
    return *scene_;
}

void Engine::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (scene_) scene_->runApplicationPause(paused);
    if (kept_) kept_->runApplicationPause(paused);
}

bool Engine::keepAcrossLoads(GameObject& root) {
    if (&root.scene() == kept_.get()) return true;
    if (root.transform().parent() || root.isDestroying()) {
        Log::error("\"" + root.name + "\" cannot be kept across scene loads: only a whole root object can");
        return false;
    }
    toKeep_.emplace_back(&root);
    return true;
}

void Engine::moveKeptObjects() {
    for (const Ref<GameObject>& r : toKeep_) {
        GameObject* root = r.get();
        // Checked again because the object may have been destroyed or given a parent since the
        // request. A root requested twice is skipped below, being already in the kept scene.
        if (!root || root->isDestroying() || root->transform().parent()) continue;
        if (!kept_) kept_ = std::make_unique<Scene>("DontDestroyOnLoad");
        if (&root->scene() != kept_.get()) root->scene().moveHierarchy(*root, *kept_);
    }
    toKeep_.clear();
}

void Engine::frame(float realDeltaTime) {
    if (!scene_) return;
    realDeltaTime = std::max(0.0f, realDeltaTime);
    const InputTape::FrameScope tapeFrame(realDeltaTime);
    Time::unscaledDeltaTime_ = realDeltaTime;
    Time::unscaledTime_ += realDeltaTime;
    if (paused_) return;  // a paused game accumulates nothing

    // The cap comes after scaling: at a time scale of 2, a stall of 0.5 s asks for 1 s and gets a
    // third of a second.
    const float dt = std::min(realDeltaTime * Time::timeScale_, Time::kMaxFrameTime);
    Time::deltaTime_ = dt;
    Time::time_ += dt;
    ++Time::frameCount_;

    // 1. input
    if (beforeInputSample) beforeInputSample();
    Input::sample();

    // 2. fixed steps
    accumulator_ += dt;
    constexpr double step = Time::kFixedDeltaTime;
    const bool keeping = hasKeptObjects();
    // The tolerance counts a sum that rounding left just under a step as a whole one, so the
    // accumulator can end a hair below zero. From empty, a frame of 0.05 s runs two steps of 0.02
    // s and leaves 0.01 s, passed to RenderPose below as the fraction 0.5.
    while (accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        RenderPose::beginStep();
        Time::inFixedStep_ = true;
        // Code inside a step reads the step's length as deltaTime; the frame's own value returns
        // before update() runs.
        Time::deltaTime_ = Time::kFixedDeltaTime;
        scene_->runFixedStep(Time::kFixedDeltaTime);
        if (keeping) kept_->runFixedStep(Time::kFixedDeltaTime);
        Time::inFixedStep_ = false;
        Time::deltaTime_ = dt;
    }

    // 3. start and update; 4. routines and tweens; 5. animation; 6. late update
    scene_->runStartAndUpdate();
    if (keeping) kept_->runStartAndUpdate();
    scene_->runRoutines();
    if (keeping) kept_->runRoutines();
    Tweens::update();
    scene_->animation().run(dt);
    if (animationStep) animationStep();
    scene_->runLateUpdate();
    if (keeping) kept_->runLateUpdate();

    // 7. deferred destruction, settings, scene loads
    scene_->flushCloneTraces();
    scene_->flushDestroyed();
    if (kept_) kept_->flushDestroyed();
    if (!toKeep_.empty()) moveKeptObjects();
    // A field being typed in keeps its text when its scene is left, and it is saved with the frame.
    if (!pendingLoad_.empty()) UI::endEditing(*scene_);
    if (Settings::dirty()) Settings::save();
    RenderPose::endFrame(static_cast<float>(accumulator_ / step));
    if (!pendingLoad_.empty()) {
        // Copied and cleared before the scene is built, so a load that the builder itself requests
        // stays pending for a later frame.
        const std::string name = pendingLoad_;
        pendingLoad_.clear();
        if (SceneManager::has(name)) replaceScene(name, registry()[name]);
    }
}

void Engine::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

bool Engine::runUntil(const std::function<bool()>& done, float maxSeconds, float dt) {
    const double end = Time::timeAsDouble() + maxSeconds;
    // Tested before the first frame, so a condition already met costs none. The limit is in game
    // time, which stands still while the engine is paused or the time scale is zero.
    while (!done()) {
        if (Time::timeAsDouble() >= end) return false;
        frame(dt);
    }
    return true;
}

}  // namespace engine
