// A scene: the objects of one level of the game, its physics world and its render settings.
//
// The scene owns every object in it. Objects are created by `createObject` or from a
// `Template` by `instantiate`; both run awake()/onEnable() of the new components once the
// whole new hierarchy has been built, so a behaviour's awake() can look up its siblings.
// Destruction is deferred (see destroy()). The engine drives the scene through the frame
// steps in Engine.h; game code only uses the public part above "Frame steps".
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PhysicsWorld;
class AnimationPass;
class Camera;
struct RenderSettings;
class Canvas;

// A named factory for a fresh object hierarchy. `build` receives the new root object (already
// named after the template and placed) and adds components and children to it. Changing a
// clone never changes its template.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    explicit Scene(std::string sceneName);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    GameObject* createObject(const std::string& objectName, Transform* parent = nullptr);
    GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // Runs `fn` with awake/onEnable of everything created inside it held back until it returns.
    void build(const std::function<void()>& fn);

    // Deferred: from this call on the object (and its children) gets no more hooks, its
    // routines stop and its colliders leave the physics world; it stays readable until the end
    // of the frame, when onDisable()/onDestroy() run and it is freed.
    void destroy(GameObject* object);
    void destroy(Component* component);

    GameObject* find(const std::string& objectName) const;  // first active object of that name
    std::vector<GameObject*> findWithTag(const std::string& tag) const;  // active objects
    Camera* mainCamera() const;  // the first active camera on an object tagged "MainCamera"
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // Every live behaviour (renderers, UI and audio included), in creation order.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    template <class T>
    std::vector<T*> liveComponents() const;  // active-and-enabled components of type T

    PhysicsWorld& physics() { return *physics_; }
    AnimationPass& animation() { return *animation_; }
    RenderSettings& renderSettings() { return *renderSettings_; }
    const RenderSettings& renderSettings() const { return *renderSettings_; }

    // Frame steps, called by Engine in the documented order.
    void runFixedStep(float fixedDeltaTime);
    void runStartAndUpdate();
    void runRoutines();
    void runLateUpdate();
    void runApplicationPause(bool paused);
    void flushDestroyed();
    void flushCloneTraces();  // the trace lines of this frame's clones

    // Moves `root` and everything under it, with its behaviours and their routines, into
    // `target` (the engine's scene of kept objects). Physics components leave this scene's
    // world and enter the target's.
    void moveHierarchy(GameObject& root, Scene& target);

    // Engine internals used by GameObject, Component and Behaviour.
    void onComponentAttached(Component& c);
    void refreshHierarchy(GameObject& root);  // after an activation change of root
    void refreshComponent(Component& c);      // after an enabled change of c
    void registerRoutine(const std::shared_ptr<RoutineState>& s);
    void stopRoutinesOf(const Behaviour& b);

private:
    void awaken(Component& c);
    void runDestroyHooks(Behaviour& b);  // onDisable and onDestroy, each at most once
    void forgetDestroyedBehaviours();  // before they are freed, in one pass
    void markDestroying(GameObject& object);
    static bool callable(const Behaviour* b);
    template <class Call>
    static void runPass(std::vector<Behaviour*>& pass, Call call);
    template <class Pred>
    void eraseFromPasses(Pred pred);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;
    // The frame passes. A behaviour joins every pass when it is attached; a pass drops it once
    // the base class's empty hook has run for it (it does not override that hook), and the start
    // list drops it once it has started. Each list keeps the order of attachment.
    std::vector<Behaviour*> starting_;
    std::vector<Behaviour*> fixedTickers_;
    std::vector<Behaviour*> updateTickers_;
    std::vector<Behaviour*> lateTickers_;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    struct CloneTrace {
        Ref<GameObject> object;
        std::string templateName;
    };
    std::vector<CloneTrace> pendingCloneTraces_;
    int buildDepth_ = 0;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AnimationPass> animation_;
    std::unique_ptr<RenderSettings> renderSettings_;
};

template <class T>
std::vector<T*> Scene::liveComponents() const {
    std::vector<T*> out;
    for (Behaviour* b : behaviours_)
        if (b && b->isLive())
            if (T* t = componentAs<T>(b)) out.push_back(t);
    return out;
}

// Convenience for game code: act on the engine's current scene.
Scene& currentScene();
GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation);
GameObject* instantiate(const Template& t, const Transform& at);
void destroy(GameObject* object);
void destroy(Component* component);
template <class T>
void destroy(const Ref<T>& r) {
    if (T* p = r.get()) destroy(p);
}

}  // namespace engine
