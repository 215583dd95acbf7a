// A scene object: name, tag, layer, active flag, one Transform and a list of components.
//
// Scene objects are created by their scene (Scene::createObject, instantiate) and owned by
// it. An inactive object (itself or an ancestor deactivated) gets no hooks and takes no part
// in physics, ray casts or rendering; activating it again brings it back whole.
#pragma once

#include "engine/Component.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// Layers used by the engine itself. Layer 2 is left out of the default ray-cast mask.
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int UI = 5;
inline constexpr uint32_t AllMask = 0xffffffffu;
inline constexpr uint32_t DefaultRaycastMask = ~(1u << IgnoreRaycast);
}  // namespace Layers

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = Layers::Default;
    bool isStatic = false;

    Transform& transform() const { return *transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool compareTag(const std::string& t) const { return tag == t; }

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject(Scene& scene, std::string objectName);
    ~GameObject() override;

private:
    friend class Scene;
    Component* attach(std::unique_ptr<Component> c);
    template <class T>
    void appendComponents(std::vector<T*>& out) const;
    template <class T>
    void appendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
    Scene* scene_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool freeing_ = false;  // in the batch of destroyed objects the scene is freeing now
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour&>(*c).frameHooks_ = frameHooksOf<T>();
    return static_cast<T*>(attach(std::move(c)));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::appendComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (!c->isDestroying())
            if (auto* t = componentAs<T>(c.get())) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    appendComponents(out);
    return out;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_->children())
        if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Below an active object, a child is active when it is active itself.
template <class T>
void GameObject::appendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    appendComponents(out);
    for (Transform* c : transform_->children()) {
        const GameObject& child = c->gameObject();
        if (includeInactive || child.activeSelf_) child.appendComponentsInChildren(out, includeInactive);
    }
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy()) appendComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* found = t->gameObject().getComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Component::getComponent() const { return gameObject_->getComponent<T>(); }
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const { return gameObject_->getComponentInChildren<T>(includeInactive); }
template <class T>
T* Component::getComponentInParent() const { return gameObject_->getComponentInParent<T>(); }

}  // namespace engine
