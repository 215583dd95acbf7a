/*
 * Assembles a small physics demo: three bodies and a timed series of balls fall through a counting
 * hoop onto a lawn. The helpers pair each collider with a separate look child, so the two sizes
 * have to be kept in step by hand.
 */
#include "scenes/DemoScene.h"

#include "engine/Render.h"
#include "scenes/DemoCounter.h"
#include "scenes/DemoDropper.h"
#include "scenes/SceneKit.h"

namespace scenes {
namespace {

using engine::PrimitiveMesh;

// Some air and rolling resistance, so everything comes to rest on the ground.
void settle(engine::Rigidbody& body) {
    body.drag = 0.3f;
    body.angularDrag = 1.5f;
}

// A falling body: a rigid body with a collider on the object, its look on a child.
engine::GameObject& addFaller(engine::Scene& scene, const std::string& name, PrimitiveMesh shape,
                              const Vec3& position, const Color& colour) {
    // The starting tilt keeps the crate from landing flat and the pill from landing upright.
    engine::GameObject& body = makeObject(scene, name, nullptr, position, Vec3(15, 30, 10));
    settle(*body.addComponent<engine::Rigidbody>());
    const engine::Material look = plain(colour);
    if (shape == PrimitiveMesh::Sphere) {
        // Radius 0.5 matches a look scaled to 1, since the sphere's scale is its diameter.
        addSphere(body, 0.5f);
        addVisual(body, "Look", shape, look, Vec3(0), Vec3(1));
    } else if (shape == PrimitiveMesh::Capsule) {
        // The look's scale of 0.8 is twice the first collider value and half the second; change
        // them together.
        body.addComponent<engine::CapsuleCollider>()->set(0.4f, 1.6f);
        addVisual(body, "Look", shape, look, Vec3(0), Vec3(0.8f, 0.8f, 0.8f));
    } else {
        // Any shape other than a sphere or capsule becomes a cube.
        addBox(body, Vec3(1));
        addVisual(body, "Look", PrimitiveMesh::Cube, look, Vec3(0), Vec3(1));
    }
    return body;
}

engine::Template ballTemplate() {
    return {"DemoBall", [](engine::GameObject& root) {
                auto* body = root.addComponent<engine::Rigidbody>();
                body->setMass(0.5f);
                settle(*body);
                addSphere(root, 0.3f);
                addVisual(root, "Look", PrimitiveMesh::Sphere,
                          patterned(Color::white(), Color::hex(0x222222), engine::Pattern::Ball), Vec3(0), Vec3(0.6f));
            }};
}

void addHoop(engine::Scene& scene) {
    // The box is a trigger, so bodies pass through it and DemoCounter is told. It is 0.4 thick
    // against a look of 0.05, which gives fast bodies more depth in which to be noticed.
    engine::GameObject& hoop = makeObject(scene, "Hoop", nullptr, Vec3(0, 2.5f, 0));
    hoop.layer = engine::Layers::IgnoreRaycast;
    addBox(hoop, Vec3(7, 0.4f, 3), Vec3(0), true);
    addVisual(hoop, "Look", PrimitiveMesh::Cube, patterned(Color::hex(0xffd23f), Color::white(), engine::Pattern::Net, 0.5f),
              Vec3(0), Vec3(7, 0.05f, 3), Vec3(0), false);

    engine::GameObject& label = makeObject(scene, "HoopLabel", nullptr, Vec3(0, 4.5f, 0));
    auto* text = label.addComponent<engine::TextMesh>();
    text->color = Color::hex(0x1b2a4a);
    text->characterSize = 0.6f;
    // The label gets no text here; the counter writes it when it starts.
    hoop.addComponent<DemoCounter>()->label = text;
}

// Interval and count keep their defaults, so eight balls drop half a second apart, the last after
// about 4 seconds. Their x runs from -3 to 3, inside the hoop's reach of 3.5 either side.
void addDropper(engine::Scene& scene) {
    engine::GameObject& dropper = makeObject(scene, "Dropper", nullptr, Vec3(0, 7, 0));
    auto* d = dropper.addComponent<DemoDropper>();
    d->body = ballTemplate();
    d->from = Vec3(-3, 7, 0.3f);
    d->to = Vec3(3, 7, -0.3f);
}

}  // namespace

void buildDemoScene(engine::Scene& scene) {
    scene.build([&] {
        setOpenSky(scene, 80);
        addStageCamera(scene, Vec3(0, 6, -13), Vec3(0, 1.5f, 0));
        addStageLawn(scene, Vec3(0), Vec3(40, 1, 40));
        addHoop(scene);
        // The three bodies start above the hoop at height 2.5 and within its 7 by 3 area, so each
        // one falls towards it.
        addFaller(scene, "Crate", PrimitiveMesh::Cube, Vec3(-2, 5, 1), Color::hex(0xe05a3a));
        addFaller(scene, "Marble", PrimitiveMesh::Sphere, Vec3(0, 6.5f, 0), Color::hex(0x3a7be0));
        addFaller(scene, "Pill", PrimitiveMesh::Capsule, Vec3(2, 8, -1), Color::hex(0xf2c230));
        addDropper(scene);
    });
}

}  // namespace scenes
