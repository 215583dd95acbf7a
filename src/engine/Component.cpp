/*
 * Keeps the flags of behaviours and scene objects and leaves the consequences to the scene: a
 * changed flag is stored first, then the scene is told to refresh. A routine's state is shared
 * between the scene and the handle given to the caller, with the starting behaviour as its owner.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Trace.h"

namespace engine {

// ---- Component ----

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

// ---- Behaviour ----

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    gameObject().scene().refreshComponent(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !isDestroying() && !gameObject().isDestroying() && gameObject().activeInHierarchy();
}

bool Behaviour::isLive() const { return hookEnabled_ && !isDestroying() && !gameObject().isDestroying(); }

RoutineHandle Behaviour::startRoutine(Routine routine) {
    std::shared_ptr<RoutineState> s = routine.release();
    if (!s || !s->handle) return {};
    if (isDestroying() || gameObject().isDestroying() || !gameObject().activeInHierarchy()) {
        Log::warning("routine not started: \"" + gameObject().name + "\" is inactive or destroyed");
        // The state gives up its handle before destroy(), so code run by the destruction finds
        // nothing to destroy again.
        auto h = s->handle;
        s->handle = {};
        s->finished = true;
        h.destroy();
        return RoutineHandle(s);
    }
    s->owner = this;
    gameObject().scene().registerRoutine(s);
    return RoutineHandle(s);
}

void Behaviour::stopRoutine(const RoutineHandle& handle) {
    const auto& s = handle.state();
    if (!s || s->finished || s->owner != this) return;
    s->finished = true;
    // A routine that stops itself is still running, and destroying it here would free the frame
    // its own code is using; it is only marked finished.
    if (!s->running && s->handle) {
        auto h = s->handle;
        s->handle = {};
        h.destroy();
    }
}

void Behaviour::stopAllRoutines() { gameObject().scene().stopRoutinesOf(*this); }

// ---- GameObject ----

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), scene_(&scene) {
    // The Transform is put in by hand, not through attach(), so the scene gets no
    // onComponentAttached call for it.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Trace::active(name, on);
    scene_->refreshHierarchy(*this);
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Stored before the scene is told, so whatever runs in response can already find the component
    // on its object.
    components_.push_back(std::move(c));
    scene_->onComponentAttached(*raw);
    return raw;
}

}  // namespace engine
