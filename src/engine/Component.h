// Components and behaviours.
//
// A component belongs to exactly one scene object for its whole life. A `Behaviour` is a
// component with an `enabled` flag and the lifecycle hooks the engine calls:
//   awake() then onEnable()   during creation (clone or scene build), if the object is active;
//   start()                   once, before the first fixedUpdate() or update();
//   onDisable()               synchronously when it stops being enabled-and-active (flag
//                             cleared, object or an ancestor deactivated) and at destruction;
//   onEnable()                synchronously on the way back;
//   update(), lateUpdate(), fixedUpdate(), onCollisionEnter(), onTriggerEnter(),
//   onApplicationPause(), onAnimationEvent(), onDestroy() — see Engine.h for the frame order.
// No hook runs on a disabled, inactive or destroyed behaviour.
//
// Timed routines (Routine.h) belong to the behaviour that starts them and stop when its
// object is deactivated or destroyed, but not when the behaviour is merely disabled.
#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

protected:
    Component() = default;
    // Engine-internal notifications (physics and renderers use them; game code does not).
    // Called when the component becomes live in the scene (active and enabled) or stops.
    virtual void engineActivate() {}
    virtual void engineDeactivate() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool engineLive_ = false;
    bool pendingAwake_ = false;  // built inside a batch; woken when the batch ends
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;
    // Its hooks may run now: onEnable has run without a matching onDisable and it is not being
    // destroyed. Cheaper than isActiveAndEnabled(): no walk up the parents.
    bool isLive() const;

    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    virtual void awake() {}
    virtual void onEnable() {}
    // The scene's passes visit a behaviour only for the hooks its class defines (or inherits
    // from a class that does); see frameHooksOf.
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onApplicationPause(bool paused) {}
    // A clip event of the Animator on this object (Animator.h) names an operation; a
    // behaviour that has it runs it and returns true.
    virtual bool onAnimationEvent(std::string_view operation) { return false; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // The frame hooks a class defines, as a mask of these.
    static constexpr uint8_t kStart = 1, kUpdate = 2, kLateUpdate = 4, kFixedUpdate = 8;

private:
    friend class Scene;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool hookEnabled_ = false;  // onEnable has run without a matching onDisable
    uint8_t frameHooks_ = 0;    // set from its class when it is added (GameObject::addComponent)
};

// The frame hooks that class T defines itself or inherits from a class below Behaviour that
// does: a hook whose member pointer still names Behaviour's is the empty default. Read from
// the type, not from a call, so a hook a class defines always runs, and a behaviour with
// none (a collider, a renderer, a rule that only hears contacts) costs the passes nothing.
template <class T>
constexpr uint8_t frameHooksOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        uint8_t hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::start), void (Behaviour::*)()>) hooks |= Behaviour::kStart;
        if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) hooks |= Behaviour::kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) hooks |= Behaviour::kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) hooks |= Behaviour::kFixedUpdate;
        return hooks;
    }
}

// `c` as a T, or null. Lookups by type run every frame; for a final T the exact type says it
// all, and comparing it costs a fraction of dynamic_cast's walk up the class tree.
template <class T, class C>
T* componentAs(C* c) {
    if constexpr (std::is_final_v<T>) {
        if constexpr (std::is_base_of_v<std::remove_cv_t<C>, std::remove_cv_t<T>>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace engine
