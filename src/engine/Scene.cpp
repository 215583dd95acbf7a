/*
 * Runs the life cycle of a scene's objects: attaching a component files its behaviour into the
 * per-frame lists, and refreshComponent turns activity changes into awake, enable and disable
 * calls. Hooks may create, destroy or disable things while a list is being walked, so the frame
 * passes go by index up to a size taken at their start, and destruction only marks and queues
 * until flushDestroyed runs the last hooks and frees the memory. The passes call a behaviour only
 * while callable() holds. Routines are coroutines in shared states, resumed once both their wake
 * frame and wake time are reached.
 */
#include "engine/Scene.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Trace.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
// Slack for rounding when times are compared: a routine with wakeTime 2.0 already resumes at
// 1.999995, because adding 0.00001 passes 2.0, but at 1.99998 it still waits.
constexpr double kWakeEpsilon = 1e-5;

// Visits parents before their children, depth first. The child list is copied after fn has run on
// the parent, so children that fn adds there are visited too.
void forEachInHierarchy(GameObject& root, const std::function<void(GameObject&)>& fn) {
    fn(root);
    // Children may be re-parented by a hook; walk a copy.
    const std::vector<Transform*> kids = root.transform().children();
    for (Transform* c : kids) forEachInHierarchy(c->gameObject(), fn);
}
}  // namespace

// refreshComponent keeps a behaviour's live flag in step with "enabled and active in the
// hierarchy", so the frame loops need not walk the parents. Behaviour::isLive, inline here.
inline bool Scene::callable(const Behaviour* b) {
    // The destroying flags need their own test: markDestroying leaves hookEnabled_ set, because
    // runDestroyHooks later reads it to decide whether onDisable() is still owed.
    return b && b->hookEnabled_ && !b->destroying_ && !b->gameObject_->destroying_;
}

// One pass over the started behaviours that have the hook; behaviours added meanwhile wait
// for the next frame.
template <class Call>
void Scene::runPass(std::vector<Behaviour*>& pass, Call call) {
    const size_t n = pass.size();
    // The second bound guards against a hook that shortens the list during the walk.
    for (size_t i = 0; i < n && i < pass.size(); ++i) {
        Behaviour* b = pass[i];
        if (!callable(b) || !b->started_) continue;
        call(*b);
    }
}

// Covers the four pass lists but not behaviours_, which callers must clear with the same
// predicate.
template <class Pred>
void Scene::eraseFromPasses(Pred pred) {
    std::erase_if(starting_, pred);
    std::erase_if(fixedTickers_, pred);
    std::erase_if(updateTickers_, pred);
    std::erase_if(lateTickers_, pred);
}

Scene::Scene(std::string sceneName)
    : name_(std::move(sceneName)),
      physics_(std::make_unique<PhysicsWorld>()),
      animation_(std::make_unique<AnimationPass>()),
      renderSettings_(std::make_unique<RenderSettings>()) {}

Scene::~Scene() {
    // Tear-down runs no game hooks: behaviours could otherwise reach into half-freed
    // neighbours. Components leave the physics world before it goes.
    for (auto& s : routines_) {
        s->finished = true;
        if (s->handle) {
            // The state gives up its handle before the frame is destroyed, so code run by the
            // frame's own destructors finds it already empty.
            auto h = s->handle;
            s->handle = {};
            h.destroy();
        }
    }
    routines_.clear();
    for (auto& o : objects_) {
        o->destroying_ = true;
        for (auto& c : o->components_) {
            c->destroying_ = true;
            if (c->engineLive_) {
                c->engineLive_ = false;
                c->engineDeactivate();
            }
        }
    }
    // Objects are freed newest first, which a plain clear() would not promise.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
    physics_.reset();
}

// The returned pointer stays valid as objects_ grows, since the vector moves only the owning
// pointers. The parent link is written on both sides here; a null parent makes a root object.
GameObject* Scene::createObject(const std::string& objectName, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, objectName));
    GameObject* o = objects_.back().get();
    if (parent) {
        o->transform_->parent_ = parent;
        parent->children_.push_back(o->transform_);
    }
    return o;
}

void Scene::build(const std::function<void()>& fn) {
    ++buildDepth_;
    try {
        fn();
    } catch (...) {
        --buildDepth_;
        throw;
    }
    // Only the outermost build wakes anything: a build inside another takes the depth from 2 to 1
    // and returns, leaving its components on the shared list.
    if (--buildDepth_ > 0) return;
    // Wake everything built in this batch, in creation order. Hooks may build more.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* c = pendingAwake_[i].get();
        if (!c) continue;
        c->pendingAwake_ = false;
        awaken(*c);
    }
    pendingAwake_.clear();
}

GameObject* Scene::instantiate(const Template& t, const Vec3& position, const Quat& rotation, Transform* parent) {
    assert(t && "instantiate of an empty template");
    GameObject* root = nullptr;
    build([&] {
        root = createObject(t.name, parent);
        root->transform().setPositionAndRotation(position, rotation);
        t.build(*root);
        // The builder may reposition children relative to the root; the root's pose is the
        // one asked for.
        root->transform().setPositionAndRotation(position, rotation);
    });
    // Game code usually renames a clone right after making it; the trace line waits for the
    // end of the frame so it shows the name the clone ended up with.
    if (Trace::enabled()) pendingCloneTraces_.push_back({Ref<GameObject>(root), root->name});
    return root;
}

void Scene::onComponentAttached(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        behaviours_.push_back(b);
        const uint8_t hooks = b->frameHooks_;
        if (hooks) starting_.push_back(b);  // started before its first tick, whichever that is
        // A behaviour with only start() joins the fixed pass as well; runFixedStep drops it once
        // it has started.
        if (hooks & (Behaviour::kFixedUpdate | Behaviour::kStart)) fixedTickers_.push_back(b);
        if (hooks & Behaviour::kUpdate) updateTickers_.push_back(b);
        if (hooks & Behaviour::kLateUpdate) lateTickers_.push_back(b);
    }
    if (buildDepth_ > 0) {
        // While this flag is set refreshComponent returns at once, so activity changes during the
        // build call no hooks.
        c.pendingAwake_ = true;
        pendingAwake_.emplace_back(&c);
        return;
    }
    awaken(c);
}

void Scene::awaken(Component& c) { refreshComponent(c); }

// Compares the wanted state with the recorded flags and calls only what differs, so repeated calls
// without a change do nothing. A disabled behaviour on an active object gets awake() but no
// onEnable(). The engine side switches before the hook in both directions.
void Scene::refreshComponent(Component& c) {
    if (c.pendingAwake_) return;
    GameObject& o = c.gameObject();
    const bool destroying = c.isDestroying() || o.isDestroying();
    const bool objectActive = !destroying && o.activeInHierarchy();
    auto* b = dynamic_cast<Behaviour*>(&c);

    if (b && objectActive && !b->awoken_) {
        // Set before the call, so an awake() that changes its own activity and re-enters here does
        // not run twice.
        b->awoken_ = true;
        b->awake();
    }
    // awake() may have changed any of this.
    const bool live = !c.isDestroying() && !o.isDestroying() && o.activeInHierarchy() && (!b || b->enabled_);
    if (live != c.engineLive_) {
        c.engineLive_ = live;
        if (live)
            c.engineActivate();
        else
            c.engineDeactivate();
    }
    // A behaviour being destroyed gets no onDisable() here; runDestroyHooks delivers it during the
    // flush.
    if (!b || destroying) return;
    if (live && !b->hookEnabled_) {
        b->hookEnabled_ = true;
        b->onEnable();
    } else if (!live && b->hookEnabled_) {
        b->hookEnabled_ = false;
        b->onDisable();
    }
}

void Scene::refreshHierarchy(GameObject& root) {
    forEachInHierarchy(root, [this](GameObject& o) {
        const bool active = o.activeInHierarchy();
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component* c = o.components_[i].get();
            if (!active)
                if (auto* b = dynamic_cast<Behaviour*>(c)) stopRoutinesOf(*b);
            refreshComponent(*c);
        }
    });
}

// Moves ownership without calling enable or disable hooks. The order matters: components leave the
// old world while scene_ still names it, the lists are copied before they are erased, and
// components activate only once scene_ names the target.
void Scene::moveHierarchy(GameObject& root, Scene& target) {
    std::vector<GameObject*> inOrder;  // the hierarchy's own order keeps the physics world's order reproducible
    forEachInHierarchy(root, [&](GameObject& o) { inOrder.push_back(&o); });
    const std::unordered_set<const GameObject*> moving(inOrder.begin(), inOrder.end());
    const auto moves = [&](const Behaviour* b) { return moving.count(&b->gameObject()) > 0; };
    std::vector<Component*> live;
    for (GameObject* o : inOrder)
        for (auto& c : o->components_)
            if (c->engineLive_) {
                // engineLive_ deliberately stays true through the move, since the same components
                // are activated again at the end.
                c->engineDeactivate();  // leaves this scene's physics world
                live.push_back(c.get());
            }
    for (auto& o : objects_)
        if (moving.count(o.get())) {
            o->scene_ = &target;
            target.objects_.push_back(std::move(o));
        }
    // Moving the owning pointers out left null slots behind.
    std::erase(objects_, nullptr);
    for (Behaviour* b : behaviours_)
        if (moves(b)) target.behaviours_.push_back(b);
    const auto moveList = [&](const std::vector<Behaviour*>& from, std::vector<Behaviour*>& to) {
        for (Behaviour* b : from)
            if (moves(b)) to.push_back(b);
    };
    moveList(starting_, target.starting_);
    moveList(fixedTickers_, target.fixedTickers_);
    moveList(updateTickers_, target.updateTickers_);
    moveList(lateTickers_, target.lateTickers_);
    std::erase_if(behaviours_, moves);
    eraseFromPasses(moves);
    for (auto& r : routines_)
        if (!r->finished && r->owner && moves(r->owner)) {
            target.routines_.push_back(r);
            r = nullptr;
        }
    std::erase(routines_, nullptr);
    for (Component* c : live) c->engineActivate();
}

// Takes effect at once on the whole hierarchy but frees nothing and calls no behaviour hooks. An
// object already marked is not queued again, though the walk still goes on to its children.
void Scene::markDestroying(GameObject& object) {
    forEachInHierarchy(object, [this](GameObject& o) {
        if (o.destroying_) return;
        o.destroying_ = true;
        destroyQueue_.push_back(&o);
        for (auto& c : o.components_) {
            c->destroying_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopRoutinesOf(*b);
            if (c->engineLive_) {
                // Cleared before the call so that no later refresh or destroy deactivates the
                // component a second time.
                c->engineLive_ = false;
                c->engineDeactivate();
            }
        }
    });
}

void Scene::destroy(GameObject* object) {
    if (!object || object->isDestroying()) return;
    Trace::destroy(object->name);
    markDestroying(*object);
}

void Scene::destroy(Component* c) {
    if (!c || c->isDestroying()) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::error("a Transform cannot be destroyed on its own; destroy its object instead");
        return;
    }
    c->destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) stopRoutinesOf(*b);
    if (c->engineLive_) {
        c->engineLive_ = false;
        c->engineDeactivate();
    }
    componentDestroyQueue_.push_back(c);
}

// Each flag is cleared before its hook, so a repeated call does nothing. A behaviour that never
// awoke, such as one on an object that was never active, hears neither hook.
void Scene::runDestroyHooks(Behaviour& b) {
    if (b.hookEnabled_) {
        b.hookEnabled_ = false;
        b.onDisable();
    }
    if (b.awoken_) {
        b.awoken_ = false;  // a component destroyed before its object hears it once
        b.onDestroy();
    }
}

void Scene::forgetDestroyedBehaviours() {
    const auto gone = [](const Behaviour* b) { return b->isDestroying() || b->gameObject().isDestroying(); };
    // Must run before anything is freed, because the predicate reads both the behaviour and its
    // object.
    std::erase_if(behaviours_, gone);
    eraseFromPasses(gone);
}

void Scene::flushCloneTraces() {
    for (const auto& c : pendingCloneTraces_) {
        Trace::clone(c.object ? c.object->name : c.templateName, c.templateName);
    }
    pendingCloneTraces_.clear();
}

// Works in rounds until the hooks queue nothing more. If A's onDestroy() destroys B, B lands in
// the emptied queue, A is freed in this round, and B gets its hooks and is freed in the next.
void Scene::flushDestroyed() {
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps)
            if (auto* b = dynamic_cast<Behaviour*>(c)) runDestroyHooks(*b);
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        for (GameObject* o : objs)
            for (size_t i = 0; i < o->components_.size(); ++i)
                if (auto* b = dynamic_cast<Behaviour*>(o->components_[i].get())) runDestroyHooks(*b);
        forgetDestroyedBehaviours();
        // Free single components, then whole objects.
        for (Component* c : comps) {
            GameObject& o = c->gameObject();
            if (o.isDestroying()) continue;  // freed with its object below
            auto& list = o.components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    list.erase(it);
                    break;
                }
        }
        if (!objs.empty()) {
            // Only this batch: objects destroyed by the hooks above wait for their own hooks.
            for (GameObject* o : objs) o->freeing_ = true;
            for (GameObject* o : objs) {
                Transform& t = o->transform();
                // Only a surviving parent needs its child list mended; a parent in this batch
                // takes its list with it.
                if (t.parent_ && !t.parent_->gameObject().freeing_) {
                    auto& sib = t.parent_->children_;
                    sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
                }
            }
            std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->freeing_; });
        }
    }
    // Stopping a routine only marks its state, so the list keeps its indexes during runRoutines;
    // finished states are dropped here unless still inside a step.
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished && !s->running; });
}

GameObject* Scene::find(const std::string& objectName) const {
    for (const auto& o : objects_)
        if (!o->isDestroying() && o->name == objectName && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->isDestroying() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

Camera* Scene::mainCamera() const {
    for (const auto& o : objects_)
        if (!o->isDestroying() && o->tag == "MainCamera" && o->activeInHierarchy())
            if (auto* c = o->getComponent<Camera>(); c && c->enabled()) return c;
    return nullptr;
}

// ---- frame steps ----

// A behaviour that defines start() waits in this pass too, so that a fixed step that comes
// before its first frame starts it in its place among the others, before the physics steps;
// once started, one without fixedUpdate() leaves the pass.
void Scene::runFixedStep(float fixedDeltaTime) {
    bool prune = false;
    const size_t n = fixedTickers_.size();
    for (size_t i = 0; i < n && i < fixedTickers_.size(); ++i) {
        Behaviour* b = fixedTickers_[i];
        if (!callable(b)) continue;
        if (!b->started_) {
            b->started_ = true;
            b->start();
            // start() may have disabled or destroyed its own behaviour, which then gets no
            // fixedUpdate() in this step.
            if (!callable(b)) continue;
        }
        if (b->frameHooks_ & Behaviour::kFixedUpdate)
            b->fixedUpdate();
        else
            prune = true;
    }
    if (prune)
        std::erase_if(fixedTickers_, [](const Behaviour* b) { return b->started_ && !(b->frameHooks_ & Behaviour::kFixedUpdate); });
    physics_->step(fixedDeltaTime);
}

// All waiting starts come before the first update. One that is not callable stays on the list and
// starts in a later frame, once enabled.
void Scene::runStartAndUpdate() {
    bool started = false;
    const size_t s = starting_.size();
    for (size_t i = 0; i < s && i < starting_.size(); ++i) {
        Behaviour* b = starting_[i];
        if (b->started_) {
            started = true;  // by a fixed step
        } else if (callable(b)) {
            b->started_ = true;
            started = true;
            b->start();
        }
    }
    if (started) std::erase_if(starting_, [](const Behaviour* b) { return b->started_; });
    runPass(updateTickers_, [](Behaviour& b) { b.update(); });
}

void Scene::runLateUpdate() { runPass(lateTickers_, [](Behaviour& b) { b.lateUpdate(); }); }

// Walks all behaviours rather than a pass list, so those that have not started yet hear it too.
void Scene::runApplicationPause(bool paused) {
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n && i < behaviours_.size(); ++i)
        if (callable(behaviours_[i])) behaviours_[i]->onApplicationPause(paused);
}

// ---- routines ----

namespace {
// A coroutine must not be destroyed while it is executing, so stopRoutinesOf only marks a running
// one as finished. If a routine destroys its own object, the step runs on to its next suspension
// and the handle is destroyed here.
void resumeRoutine(const std::shared_ptr<RoutineState>& s) {
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle && (s->handle.done() || s->finished)) {
        s->finished = true;
        auto h = s->handle;
        s->handle = {};
        h.destroy();
    }
}
}  // namespace

void Scene::registerRoutine(const std::shared_ptr<RoutineState>& s) {
    // Listed before the first step, so that stopRoutinesOf can find it if that step stops its own
    // owner.
    routines_.push_back(s);
    resumeRoutine(s);  // the first step runs at once
}

void Scene::runRoutines() {
    const int64_t frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        // A copy of the pointer, not a reference: the step may register routines and make the
        // vector reallocate.
        const std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || !s->handle || s->running) continue;
        if (frame < s->wakeFrame || now + kWakeEpsilon < s->wakeTime) continue;
        resumeRoutine(s);
    }
}

void Scene::stopRoutinesOf(const Behaviour& b) {
    for (auto& s : routines_) {
        if (s->owner != &b || s->finished) continue;
        s->finished = true;
        // A suspended routine is destroyed right away; a running one is left to resumeRoutine.
        if (!s->running && s->handle) {
            auto h = s->handle;
            s->handle = {};
            h.destroy();
        }
    }
}

// ---- conveniences ----

Scene& currentScene() { return Engine::get().scene(); }

GameObject* instantiate(const Template& t, const Vec3& position, const Quat& rotation) {
    return currentScene().instantiate(t, position, rotation);
}

// Takes only the pose of `at`; the clone does not become its child.
GameObject* instantiate(const Template& t, const Transform& at) {
    return currentScene().instantiate(t, at.position(), at.rotation());
}

void destroy(GameObject* object) {
    // Uses the object's own scene rather than the current one, so objects moved by moveHierarchy
    // are queued where they now live.
    if (object) object->scene().destroy(object);
}

void destroy(Component* component) {
    if (component) component->gameObject().scene().destroy(component);
}

}  // namespace engine
