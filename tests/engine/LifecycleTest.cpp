// Behaviour lifecycle, deferred destruction and weak references.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Runs an Engine frame by frame and checks which behaviour hooks fire, in what order and how
// often, along with what weak references, scene lookups, templates and transforms report. Recorder
// writes each hook as "id.hook" into the shared list gEvents; tests compare the whole list where
// order matters and count entries where only the number does. The fixture clears the list after
// loading its empty scene, so a test starts without events. Entries pile up from then on, so a
// test clears the list again before each phase it compares. Saboteur and ChainDestroyer destroy or
// disable other objects from inside their own hooks.
std::vector<std::string> gEvents;

class Recorder : public Behaviour {
public:
    // Read when a hook runs, not when the component is made. On an active object addComponent runs
    // awake and onEnable before it returns, so a test that sets the id afterwards gets "r.awake"
    // and "r.onEnable" first and its own id from then on.
    std::string id = "r";
    void awake() override { gEvents.push_back(id + ".awake"); }
    void onEnable() override { gEvents.push_back(id + ".onEnable"); }
    void start() override { gEvents.push_back(id + ".start"); }
    void fixedUpdate() override { gEvents.push_back(id + ".fixedUpdate"); }
    void update() override { gEvents.push_back(id + ".update"); }
    void lateUpdate() override { gEvents.push_back(id + ".lateUpdate"); }
    void onDisable() override { gEvents.push_back(id + ".onDisable"); }
    void onDestroy() override { gEvents.push_back(id + ".onDestroy"); }
};

// Reads a sibling in awake(): only works if the whole hierarchy is built first.
class SiblingReader : public Behaviour {
public:
    bool sawSibling = false;
    // The answer is taken once, so a Recorder that joins the hierarchy after awake leaves the flag
    // false.
    void awake() override { sawSibling = getComponentInChildren<Recorder>(true) != nullptr; }
};

struct Lifecycle : ::testing::Test {
    Engine eng;
    Scene* scene = nullptr;
    void SetUp() override {
        Settings::openInMemory();
        scene = &eng.loadEmptyScene();
        // gEvents is a global that outlives each fixture, so whatever an earlier test or its
        // engine's teardown logged has to go before this test counts anything.
        gEvents.clear();
    }
    // Matches whole strings: counting "r.update" does not pick up "r.lateUpdate". The cast to int
    // lets the result be compared with plain int literals without mixing signs.
    int count(const std::string& e) const { return static_cast<int>(std::count(gEvents.begin(), gEvents.end(), e)); }
};

TEST_F(Lifecycle, CreationRunsAwakeThenOnEnableAndStartPrecedesFirstTicks) {
    GameObject* o = scene->createObject("A");
    o->addComponent<Recorder>();
    ASSERT_EQ((std::vector<std::string>{"r.awake", "r.onEnable"}), gEvents);
    gEvents.clear();
    eng.frame(0.02f);  // exactly one fixed step
    ASSERT_EQ((std::vector<std::string>{"r.start", "r.fixedUpdate", "r.update", "r.lateUpdate"}), gEvents);
    gEvents.clear();
    // The frame before used its 0.02 s for one fixed step, so about 0.001 s has gathered, too
    // little for another. The missing r.start also shows that start is not repeated.
    eng.frame(0.001f);  // no fixed step this frame
    EXPECT_EQ((std::vector<std::string>{"r.update", "r.lateUpdate"}), gEvents);
}

// Behaviours that have only some of the frame hooks, one of them through a base class of its own.
class LateOnly : public Behaviour {
public:
    void lateUpdate() override { gEvents.push_back("late.lateUpdate"); }
};
class FixedBase : public Behaviour {
public:
    void fixedUpdate() override { gEvents.push_back("fixed.fixedUpdate"); }
};
// Declares only start itself and inherits fixedUpdate, so hook detection that looked no further
// than a class's own members would miss the tick.
class FixedDerived : public FixedBase {
public:
    void start() override { gEvents.push_back("fixed.start"); }
};

TEST_F(Lifecycle, AHookIsCalledEveryFrameForTheBehavioursThatHaveItAndStartOnlyOnce) {
    GameObject* o = scene->createObject("A");
    o->addComponent<LateOnly>();
    o->addComponent<FixedDerived>();
    o->addComponent<Recorder>();
    // Drops the awake and onEnable entries that adding the Recorder has just logged.
    gEvents.clear();
    for (int frame = 0; frame < 5; ++frame) eng.frame(0.02f);  // one fixed step a frame
    EXPECT_EQ(5, count("late.lateUpdate"));
    EXPECT_EQ(5, count("fixed.fixedUpdate"));
    EXPECT_EQ(1, count("fixed.start"));
    EXPECT_EQ(5, count("r.update"));
    EXPECT_EQ(1, count("r.start"));
    // Disabled and enabled again, it is visited again.
    o->getComponent<LateOnly>()->setEnabled(false);
    eng.frame(0.02f);
    o->getComponent<LateOnly>()->setEnabled(true);
    eng.frame(0.02f);
    // Five ticks from the loop, none from the frame while disabled, one from the frame after
    // enabling: 5 + 0 + 1 = 6.
    EXPECT_EQ(6, count("late.lateUpdate"));
    // One added later joins the passes after the others and starts before its first tick.
    gEvents.clear();
    o->addComponent<FixedDerived>();
    eng.frame(0.02f);
    // The first fixed.fixedUpdate is the old component's; fixed.start and the second one belong to
    // the new component, whose start runs directly before its own tick and not ahead of the whole
    // pass. late.lateUpdate still precedes r.lateUpdate, so switching LateOnly off and on did not
    // cost it its place in the order.
    EXPECT_EQ((std::vector<std::string>{"fixed.fixedUpdate", "r.fixedUpdate", "fixed.start", "fixed.fixedUpdate", "r.update",
                                         "late.lateUpdate", "r.lateUpdate"}),
              gEvents);
}

// A rule that only hears contacts (a figure's hit rule, say) and a class built on it that
// adds a frame hook of its own: the hook a class defines runs, whatever its base had none of.
class ContactsOnly : public Behaviour {
public:
    // Overrides a contact hook and no frame hook, so its frame hook mask is expected to be 0.
    void onCollisionEnter(const Collision&) override {}
};
class ContactsAndUpdate : public ContactsOnly {
public:
    int updates = 0, starts = 0;
    void start() override { ++starts; }
    void update() override { ++updates; }
};
class ContactsAndFixed final : public ContactsOnly {
public:
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
};

TEST_F(Lifecycle, AFrameHookAddedToAClassThatHadNoneRuns) {
    // The masks are computed from the type at compile time, so a wrong one stops the build before
    // the counts below are reached. A derived class has to get its own mask: with the one of
    // ContactsOnly, which is 0, its update would not be called.
    static_assert(frameHooksOf<ContactsOnly>() == 0);
    static_assert(frameHooksOf<ContactsAndUpdate>() == (Behaviour::kStart | Behaviour::kUpdate));
    static_assert(frameHooksOf<FixedDerived>() == (Behaviour::kStart | Behaviour::kFixedUpdate), "inherited hooks count");
    GameObject* o = scene->createObject("A");
    auto* withUpdate = o->addComponent<ContactsAndUpdate>();
    auto* withFixed = o->addComponent<ContactsAndFixed>();
    // Each 0.02 s frame holds one fixed step, so after four frames update and fixedUpdate have
    // both run four times and start once.
    for (int frame = 0; frame < 4; ++frame) eng.frame(0.02f);
    EXPECT_EQ(1, withUpdate->starts);
    EXPECT_EQ(4, withUpdate->updates);
    EXPECT_EQ(4, withFixed->fixed);
}

TEST_F(Lifecycle, InactiveAtCreationDefersAwakeUntilActivated) {
    GameObject* parent = scene->createObject("P");
    // Must come before the child gets its component: on an active object addComponent would run
    // awake at once.
    parent->setActive(false);
    GameObject* child = scene->createObject("C", &parent->transform());
    child->addComponent<Recorder>();
    eng.frames(3);
    EXPECT_TRUE(gEvents.empty());
    parent->setActive(true);
    // No frame runs between setActive and this check, so both hooks have to run inside the call.
    // r.start is missing because it waits for the next frame.
    EXPECT_EQ((std::vector<std::string>{"r.awake", "r.onEnable"}), gEvents);
}

TEST_F(Lifecycle, HooksStopSynchronouslyAndComeBack) {
    struct Case {
        const char* name;
        // Both functions get the parent, the child and the recorder, and each case uses the one it
        // switches, so a single loop serves all three ways of turning hooks off.
        std::function<void(GameObject& parent, GameObject& child, Recorder& r)> off, on;
    };
    const std::vector<Case> cases = {
        {"behaviour disabled", [](auto&, auto&, Recorder& r) { r.setEnabled(false); },
         [](auto&, auto&, Recorder& r) { r.setEnabled(true); }},
        {"object deactivated", [](auto&, GameObject& c, auto&) { c.setActive(false); },
         [](auto&, GameObject& c, auto&) { c.setActive(true); }},
        {"ancestor deactivated", [](GameObject& p, auto&, auto&) { p.setActive(false); },
         [](GameObject& p, auto&, auto&) { p.setActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = scene->createObject("P");
        GameObject* child = scene->createObject("C", &parent->transform());
        auto* r = child->addComponent<Recorder>();
        // Lets start run before the switch; otherwise r.start would rightly appear after switching
        // on and the last check of the loop could not tell a repeat.
        eng.frame(0.02f);
        gEvents.clear();
        c.off(*parent, *child, *r);
        EXPECT_EQ((std::vector<std::string>{"r.onDisable"}), gEvents);
        gEvents.clear();
        eng.frames(3, 0.02f);
        EXPECT_TRUE(gEvents.empty()) << "a hook ran while off";
        c.on(*parent, *child, *r);
        EXPECT_EQ((std::vector<std::string>{"r.onEnable"}), gEvents);
        gEvents.clear();
        // Too short for a fixed step, which keeps r.fixedUpdate out of the expected list.
        eng.frame(0.001f);
        EXPECT_EQ((std::vector<std::string>{"r.update", "r.lateUpdate"}), gEvents) << "start must not run twice";
        // Destroying the parent takes the child along. The frame carries the destruction out, and
        // its onDisable and onDestroy entries are cleared so that the next case starts with an
        // empty list.
        scene->destroy(parent);
        eng.frame(0.001f);
        gEvents.clear();
    }
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* o = scene->createObject("Doomed");
    auto* r = o->addComponent<Recorder>();
    // The weak references are what may be tested after the frame ends; the raw pointers o and r
    // dangle from then on.
    Ref<GameObject> ro(o);
    Ref<Recorder> rr(r);
    eng.frame(0.02f);
    gEvents.clear();

    destroy(o);
    // Still readable, no hooks from now on.
    EXPECT_TRUE(ro);
    EXPECT_EQ("Doomed", ro->name);
    EXPECT_TRUE(gEvents.empty());
    // Lookup by name drops the object at once, although its memory lives until the end of the
    // frame.
    EXPECT_EQ(nullptr, scene->find("Doomed"));

    eng.frame(0.02f);
    // The list holds no r.update: a destroyed object gets no further ticks in its last frame, just
    // the two closing hooks, onDisable first.
    EXPECT_EQ((std::vector<std::string>{"r.onDisable", "r.onDestroy"}), gEvents);
    EXPECT_TRUE(ro == nullptr);
    EXPECT_TRUE(rr == nullptr);
    EXPECT_FALSE(rr);
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    GameObject* o = scene->createObject("Keep");
    auto* r = o->addComponent<Recorder>();
    Ref<Recorder> rr(r);
    eng.frame(0.02f);
    gEvents.clear();
    destroy(r);
    // Like a lookup by name for objects, getComponent stops finding the component as soon as
    // destroy is called, while its hooks wait for the end of the frame.
    EXPECT_EQ(nullptr, o->getComponent<Recorder>());
    eng.frame(0.02f);
    EXPECT_EQ((std::vector<std::string>{"r.onDisable", "r.onDestroy"}), gEvents);
    EXPECT_TRUE(rr == nullptr);
    EXPECT_EQ(o, scene->find("Keep"));
}

// Destroys or disables others from inside its own update.
class Saboteur : public Behaviour {
public:
    Ref<GameObject> victimObject;
    Ref<Behaviour> victimBehaviour;
    bool destroySelf = false;
    void update() override {
        // The references are tested on every update because they turn null once their target is
        // freed, which leaves nothing to do in later frames.
        if (victimObject) destroy(victimObject.get());
        if (victimBehaviour) victimBehaviour->setEnabled(false);
        // Destruction waits for the end of the frame, so this object is still alive while its own
        // update returns.
        if (destroySelf) destroy(&gameObject());
    }
};

TEST_F(Lifecycle, DestroyingAndDisablingFromUpdateIsSafe) {
    // Creation order decides here: S is made first, so its update runs before those of a and b
    // could.
    GameObject* s = scene->createObject("S");
    GameObject* a = scene->createObject("A");
    GameObject* b = scene->createObject("B");
    auto* sab = s->addComponent<Saboteur>();
    auto* ra = a->addComponent<Recorder>();
    ra->id = "a";
    auto* rb = b->addComponent<Recorder>();
    rb->id = "b";
    sab->victimObject = a;
    sab->victimBehaviour = rb;
    sab->destroySelf = true;
    gEvents.clear();
    eng.frame(0.001f);
    // a and b come after the saboteur: neither updates in that frame.
    EXPECT_EQ(0, count("a.update"));
    EXPECT_EQ(0, count("b.update"));
    // setEnabled(false) runs onDisable within the saboteur's update, while a.onDestroy comes at
    // the end of the same frame.
    EXPECT_EQ(1, count("b.onDisable"));
    EXPECT_EQ(1, count("a.onDestroy"));
    EXPECT_EQ(nullptr, scene->find("S"));
    eng.frames(2);
    EXPECT_EQ(0, count("b.update"));
}

// Destroys another object (or its own parent) from its destruction hooks.
class ChainDestroyer : public Behaviour {
public:
    Ref<GameObject> next;
    // Chooses the hook that destroys next: onDisable when true, onDestroy when false. One object
    // therefore destroys its target from just one of the two.
    bool inDisable = false;
    void onDisable() override {
        if (inDisable && next) destroy(next.get());
    }
    void onDestroy() override {
        if (!inDisable && next) destroy(next.get());
    }
};

TEST_F(Lifecycle, DestructionHooksThatDestroyMoreAreSafe) {
    // A child destroys its parent from onDestroy; another object destroys a third from
    // onDisable; a component destroyed on its own, then its object: one onDestroy each.
    GameObject* parent = scene->createObject("Parent");
    parent->addComponent<Recorder>()->id = "parent";
    GameObject* child = scene->createObject("Child", &parent->transform());
    // The child is already being destroyed when it asks for its parent, whose destruction covers
    // the child again; the child must not be handled twice.
    child->addComponent<ChainDestroyer>()->next = parent;
    GameObject* a = scene->createObject("A");
    GameObject* b = scene->createObject("B");
    auto* ca = a->addComponent<ChainDestroyer>();
    ca->next = b;
    ca->inDisable = true;
    b->addComponent<Recorder>()->id = "b";
    GameObject* c = scene->createObject("C");
    auto* rc = c->addComponent<Recorder>();
    rc->id = "c";
    eng.frame(0.02f);
    gEvents.clear();

    destroy(child);
    destroy(a);
    // The component is destroyed first and then the object that holds it, so two requests reach
    // the same Recorder, which may still get one onDisable and one onDestroy.
    destroy(rc);
    destroy(c);
    eng.frame(0.02f);
    EXPECT_EQ(1, count("parent.onDestroy"));
    EXPECT_EQ(1, count("b.onDestroy"));
    EXPECT_EQ(1, count("c.onDestroy"));
    EXPECT_EQ(1, count("c.onDisable"));
    for (const char* name : {"Parent", "Child", "A", "B", "C"}) EXPECT_EQ(nullptr, scene->find(name)) << name;
    EXPECT_EQ(0u, scene->objects().size());
    eng.frames(2);
}

TEST_F(Lifecycle, TemplatesBuildFreshHierarchiesAndWakeThemWhole) {
    Template t{"Thing", [](GameObject& root) {
                   root.addComponent<SiblingReader>();
                   GameObject* child = root.scene().createObject("Part", &root.transform());
                   child->transform().setLocalPosition({0, 1, 0});
                   child->addComponent<Recorder>()->id = "part";
               }};
    // The child sits at local (0, 1, 0), on the axis of the 90 degree turn about y, so the turn
    // leaves it in place and its world position is (5, 1, 0).
    GameObject* a = scene->instantiate(t, {5, 0, 0}, euler(0, 90, 0));
    EXPECT_EQ("Thing", a->name);
    EXPECT_TRUE(a->getComponent<SiblingReader>()->sawSibling);
    EXPECT_NEAR(5.0f, a->transform().child(0)->position().x, 1e-5f);
    EXPECT_NEAR(1.0f, a->transform().child(0)->position().y, 1e-5f);
    // Renames a part of the first instance only. The second is built by running the function again
    // and not by copying the first, so its part is called "Part".
    a->transform().child(0)->gameObject().name = "Renamed";
    GameObject* b = scene->instantiate(t, {0, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_EQ("Part", b->transform().child(0)->gameObject().name);
}

TEST_F(Lifecycle, UnknownSceneLogsOneLineAndChangesNothing) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it is removed before the assertions, one
    // of which can leave the test early.
    Log::setSink([&](LogLevel, const std::string& l) { lines.push_back(l); });
    GameObject* o = scene->createObject("Stays");
    SceneManager::loadScene("NoSuchScene");
    eng.frames(2);
    Log::setSink(nullptr);
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find("NoSuchScene"));
    EXPECT_EQ(o, scene->find("Stays"));
    EXPECT_EQ(scene, &eng.scene());
}

TEST_F(Lifecycle, TransformsConvertBetweenLocalAndWorld) {
    GameObject* p = scene->createObject("P");
    p->transform().setPosition({1, 2, 3});
    p->transform().setRotation(euler(0, 90, 0));
    GameObject* c = scene->createObject("C", &p->transform());
    c->transform().setLocalPosition({0, 0, 1});  // one forward of a parent facing +x
    // The parent stands at (1, 2, 3) and its turn maps local +z to world +x, so the child lands at
    // (2, 2, 3).
    EXPECT_NEAR(2.0f, c->transform().position().x, 1e-5f);
    EXPECT_NEAR(3.0f, c->transform().position().z, 1e-5f);
    EXPECT_NEAR(1.0f, p->transform().forward().x, 1e-5f);
    EXPECT_NEAR(-1.0f, p->transform().right().z, 1e-5f);  // right = cross(up, forward)
    // Passing true keeps the world pose while the parent is removed, so x stays 2 and does not
    // fall back to the local 0.
    c->transform().setParent(nullptr, true);
    EXPECT_NEAR(2.0f, c->transform().position().x, 1e-5f);
    // Three different angles, so that two swapped axes would show up in the round trip.
    const Vec3 e = eulerAngles(euler(10, 20, 30));
    EXPECT_NEAR(10.0f, e.x, 1e-3f);
    EXPECT_NEAR(20.0f, e.y, 1e-3f);
    EXPECT_NEAR(30.0f, e.z, 1e-3f);
}

}  // namespace
