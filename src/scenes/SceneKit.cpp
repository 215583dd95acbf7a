/*
 * Makes the objects, materials, meshes and colliders that scenes are put together from, with the
 * larger helpers built on the smaller: makeChild goes through makeObject, addVisual puts a mesh on
 * a new child, and addSolidBlock pairs a collider with such a child. What a helper adds comes back
 * as a reference, so a builder can go on adjusting it. The last three functions dress a small
 * stage with a sky, a camera and a lawn.
 */
#include "scenes/SceneKit.h"

namespace scenes {

engine::GameObject& makeObject(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                               const Vec3& localPosition, const Vec3& localEuler, const Vec3& localScale) {
    // The pose is written after the object has its parent, so position, angles and scale all count
    // from that parent.
    engine::GameObject* object = scene.createObject(name, parent);
    engine::Transform& t = object->transform();
    t.setLocalPosition(localPosition);
    t.setLocalRotation(engine::euler(localEuler));
    t.setLocalScale(localScale);
    return *object;
}

engine::GameObject& makeChild(engine::GameObject& parent, const std::string& name, const Vec3& localPosition,
                              const Vec3& localEuler, const Vec3& localScale) {
    return makeObject(parent.scene(), name, &parent.transform(), localPosition, localEuler, localScale);
}

engine::Material plain(const Color& c) {
    // Fields not set here keep the defaults of engine::Material; the two makers below work the
    // same way.
    engine::Material m;
    m.color = c;
    return m;
}

engine::Material patterned(const Color& c, const Color& secondary, engine::Pattern p, float scale) {
    engine::Material m;
    m.color = c;
    m.secondary = secondary;
    m.pattern = p;
    m.patternScale = scale;
    return m;
}

engine::Material glowing(const Color& c, float emission) {
    engine::Material m;
    m.color = c;
    m.emission = emission;
    return m;
}

engine::MeshRenderer& addMesh(engine::GameObject& object, engine::PrimitiveMesh primitive,
                              const engine::Material& material, bool castShadow) {
    auto* r = object.addComponent<engine::MeshRenderer>();
    r->primitive = primitive;
    r->material = material;
    r->castShadow = castShadow;
    return *r;
}

engine::GameObject& addVisual(engine::GameObject& parent, const std::string& name, engine::PrimitiveMesh primitive,
                              const engine::Material& material, const Vec3& localPosition,
                              const Vec3& localScale, const Vec3& localEuler, bool castShadow) {
    engine::GameObject& v = makeChild(parent, name, localPosition, localEuler, localScale);
    // The layer is copied once, here. If the parent changes layer later, use setLayerRecursively,
    // or its looks stay behind on the old one.
    v.layer = parent.layer;
    addMesh(v, primitive, material, castShadow);
    return v;
}

engine::BoxCollider& addBox(engine::GameObject& object, const Vec3& size, const Vec3& center, bool trigger) {
    auto* c = object.addComponent<engine::BoxCollider>();
    c->setSize(size);
    c->setCenter(center);
    c->setTrigger(trigger);
    return *c;
}

engine::SphereCollider& addSphere(engine::GameObject& object, float radius, bool trigger) {
    auto* c = object.addComponent<engine::SphereCollider>();
    c->setRadius(radius);
    c->setTrigger(trigger);
    return *c;
}

void setLayerRecursively(engine::GameObject& object, int layer) {
    object.layer = layer;
    // Walks the whole tree, so a child that had a layer of its own loses it.
    for (engine::Transform* child : object.transform().children()) setLayerRecursively(child->gameObject(), layer);
}

engine::GameObject& addSolidBlock(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                                  const Vec3& position, const Vec3& size, const engine::Material& material,
                                  const Vec3& euler) {
    // The block keeps scale 1 and its collider takes the size directly; only the child is scaled.
    // Size (2, 1, 4) thus gives a box and a look that are both 2 by 1 by 4.
    engine::GameObject& block = makeObject(scene, name, parent, position, euler);
    addBox(block, size);
    addVisual(block, "Look", engine::PrimitiveMesh::Cube, material, Vec3(0), size);
    return block;
}

void setOpenSky(engine::Scene& scene, float fogEnd) {
    engine::RenderSettings& rs = scene.renderSettings();
    rs.skyTop = Color::hex(0x3b7dd8);
    rs.skyHorizon = Color::hex(0xd6ecff);
    rs.fogEndDistance = fogEnd;
}

engine::Camera& addStageCamera(engine::Scene& scene, const Vec3& at, const Vec3& target) {
    engine::GameObject& cam = makeObject(scene, "Main Camera", nullptr, at);
    cam.tag = "MainCamera";
    // Aims from the position set just above; moving the camera afterwards does not aim it again.
    cam.transform().lookAt(target);
    return *cam.addComponent<engine::Camera>();
}

engine::GameObject& addStageLawn(engine::Scene& scene, const Vec3& centre, const Vec3& size) {
    // Lowers the block by half its thickness: with centre y 0 and size y 2 it sits at -1 and its
    // top at 0.
    return addSolidBlock(scene, "Ground", nullptr, centre + Vec3(0, -0.5f * size.y, 0), size,
                         patterned(Color::hex(0x3fae49), Color::hex(0x369a40), engine::Pattern::Stripes, 4));
}

}  // namespace scenes
