#include "scenes/Figures.h"

#include "engine/Physics.h"
#include "engine/Render.h"
#include "scenes/SceneKit.h"

#include <array>

namespace scenes {
namespace {

using engine::HumanBone;
using engine::PrimitiveMesh;
using B = HumanBone;

// The skeleton at rest: each bone's offset from its parent bone (the hips from the root).
struct BonePlace {
    HumanBone bone;
    Vec3 offset;
};
constexpr std::array<BonePlace, engine::kHumanBoneCount> kSkeleton{{
    {B::Hips, {0, 0.98f, 0}},
    {B::Spine, {0, 0.12f, 0}},
    {B::Chest, {0, 0.2f, 0}},
    {B::Neck, {0, 0.22f, 0}},
    {B::Head, {0, 0.1f, 0}},
    {B::LeftUpperArm, {-0.3f, 0.2f, 0}},
    {B::LeftLowerArm, {0, -0.27f, 0}},
    {B::LeftHand, {0, -0.25f, 0}},
    {B::RightUpperArm, {0.3f, 0.2f, 0}},
    {B::RightLowerArm, {0, -0.27f, 0}},
    {B::RightHand, {0, -0.25f, 0}},
    {B::LeftUpperLeg, {-0.11f, -0.06f, 0}},
    {B::LeftLowerLeg, {0, -0.42f, 0}},
    {B::LeftFoot, {0, -0.41f, 0}},
    {B::LeftToes, {0, -0.05f, 0.14f}},
    {B::RightUpperLeg, {0.11f, -0.06f, 0}},
    {B::RightLowerLeg, {0, -0.42f, 0}},
    {B::RightFoot, {0, -0.41f, 0}},
    {B::RightToes, {0, -0.05f, 0.14f}},
}};

// Which colour of the look a drawn piece takes.
enum class Paint { Shirt, Shorts, Socks, Skin, Hair, Boots, Hand };

// One drawn piece: a primitive at a pose relative to its bone.
struct PieceSpec {
    HumanBone bone;
    PrimitiveMesh primitive;
    Paint paint;
    Vec3 position;
    Vec3 scale;
};

// Left side pieces are mirrored for the right side.
constexpr PieceSpec kPieces[] = {
    {B::Hips, PrimitiveMesh::Cube, Paint::Shorts, {0, -0.03f, 0}, {0.46f, 0.24f, 0.28f}},
    {B::Spine, PrimitiveMesh::Capsule, Paint::Shirt, {0, 0.04f, 0}, {0.44f, 0.16f, 0.27f}},
    {B::Chest, PrimitiveMesh::Capsule, Paint::Shirt, {0, 0.04f, 0}, {0.48f, 0.3f, 0.3f}},
    {B::Neck, PrimitiveMesh::Cylinder, Paint::Skin, {0, 0.04f, 0}, {0.12f, 0.07f, 0.12f}},
    {B::Head, PrimitiveMesh::Sphere, Paint::Skin, {0, 0.18f, 0}, {0.32f, 0.32f, 0.32f}},
    {B::Head, PrimitiveMesh::Sphere, Paint::Hair, {0, 0.26f, -0.03f}, {0.34f, 0.2f, 0.34f}},
    {B::LeftUpperArm, PrimitiveMesh::Capsule, Paint::Shirt, {0, -0.05f, 0}, {0.15f, 0.12f, 0.15f}},
    {B::LeftUpperArm, PrimitiveMesh::Capsule, Paint::Skin, {0, -0.16f, 0}, {0.12f, 0.14f, 0.12f}},
    {B::LeftLowerArm, PrimitiveMesh::Capsule, Paint::Skin, {0, -0.12f, 0}, {0.11f, 0.15f, 0.11f}},
    {B::LeftHand, PrimitiveMesh::Sphere, Paint::Hand, {0, -0.03f, 0}, {0.12f, 0.12f, 0.12f}},
    {B::LeftUpperLeg, PrimitiveMesh::Cylinder, Paint::Shorts, {0, -0.06f, 0}, {0.22f, 0.1f, 0.22f}},
    {B::LeftUpperLeg, PrimitiveMesh::Capsule, Paint::Skin, {0, -0.22f, 0}, {0.19f, 0.24f, 0.19f}},
    {B::LeftLowerLeg, PrimitiveMesh::Capsule, Paint::Skin, {0, -0.12f, 0}, {0.17f, 0.16f, 0.17f}},
    {B::LeftLowerLeg, PrimitiveMesh::Cylinder, Paint::Socks, {0, -0.23f, 0}, {0.205f, 0.15f, 0.205f}},
    {B::LeftFoot, PrimitiveMesh::Cube, Paint::Boots, {0, -0.04f, 0.04f}, {0.17f, 0.1f, 0.3f}},
};

bool leftSide(HumanBone b) { return engine::mirrorBone(b) != b && engine::humanBoneName(b).substr(0, 4) == "Left"; }

Color paint(const FigureLook& look, Paint p) {
    switch (p) {
        case Paint::Shirt: return look.shirt;
        case Paint::Shorts: return look.shorts;
        case Paint::Socks: return look.socks;
        case Paint::Skin: return look.skin;
        case Paint::Hair: return look.hair;
        case Paint::Boots: return look.boots;
        case Paint::Hand: return look.gloves ? look.glove : look.skin;
    }
    return look.shirt;
}

engine::Mat4 pieceMatrix(const Vec3& position, Vec3 scale, bool glove) {
    if (glove) scale *= 1.4f;
    engine::Mat4 m = glm::translate(engine::Mat4(1), position);
    return glm::scale(m, scale);
}

void addPieces(engine::FigureRenderer& renderer, const FigureLook& look) {
    for (const PieceSpec& p : kPieces) {
        const bool glove = p.paint == Paint::Hand && look.gloves;
        const auto add = [&](HumanBone bone, const Vec3& at) {
            renderer.pieces.push_back({static_cast<int>(engine::boneIndex(bone)), p.primitive,
                                       pieceMatrix(at, p.scale, glove), paint(look, p.paint)});
        };
        add(p.bone, p.position);
        if (leftSide(p.bone)) add(engine::mirrorBone(p.bone), Vec3(-p.position.x, p.position.y, p.position.z));
    }
}

// ---- Limb bodies ----

enum class Shape { None, Capsule, Sphere, Box };

// A limb's body: its share of the figure's mass and its collider, in the bone's space.
struct LimbSpec {
    HumanBone bone;
    float massShare;
    Shape shape;
    float radius;
    float height;  // capsule: along y with the caps; box: the size is (radius*2, height, depth)
    Vec3 center;
    float depth = 0;
};

constexpr LimbSpec kLimbs[] = {
    {B::Hips, 0.14f, Shape::Capsule, 0.15f, 0.46f, {0, 0, 0}},
    {B::Spine, 0.12f, Shape::Capsule, 0.14f, 0.4f, {0, 0.06f, 0}},
    {B::Chest, 0.18f, Shape::Capsule, 0.17f, 0.48f, {0, 0.06f, 0}},
    {B::Head, 0.08f, Shape::Sphere, 0.16f, 0, {0, 0.18f, 0}},
    {B::LeftUpperArm, 0.03f, Shape::Capsule, 0.07f, 0.32f, {0, -0.13f, 0}},
    {B::LeftLowerArm, 0.025f, Shape::Capsule, 0.06f, 0.4f, {0, -0.17f, 0}},
    {B::LeftUpperLeg, 0.1f, Shape::Capsule, 0.09f, 0.5f, {0, -0.21f, 0}},
    {B::LeftLowerLeg, 0.05f, Shape::Capsule, 0.08f, 0.44f, {0, -0.2f, 0}},
    {B::LeftFoot, 0.015f, Shape::Box, 0.085f, 0.1f, {0, -0.04f, 0.04f}, 0.3f},
};

void addLimbBody(engine::Transform& bone, const LimbSpec& limb, float figureMass) {
    engine::GameObject& o = bone.gameObject();
    auto* body = o.addComponent<engine::Rigidbody>();
    body->setMass(limb.massShare * figureMass);
    body->setKinematic(true);
    body->drag = 0.05f;
    body->angularDrag = 0.5f;
    body->setContinuousCollision(false);
    switch (limb.shape) {
        case Shape::Capsule: o.addComponent<engine::CapsuleCollider>()->set(limb.radius, limb.height, 1, limb.center); break;
        case Shape::Sphere: {
            auto* s = o.addComponent<engine::SphereCollider>();
            s->setRadius(limb.radius);
            s->setCenter(limb.center);
            break;
        }
        case Shape::Box: addBox(o, Vec3(2 * limb.radius, limb.height, limb.depth), limb.center); break;
        case Shape::None: break;
    }
}

void addLimbBodies(const std::array<engine::Transform*, engine::kHumanBoneCount>& bones, float mass) {
    for (const LimbSpec& limb : kLimbs) {
        addLimbBody(*bones[engine::boneIndex(limb.bone)], limb, mass);
        if (leftSide(limb.bone)) {
            LimbSpec right = limb;
            right.center.x = -limb.center.x;
            addLimbBody(*bones[engine::boneIndex(engine::mirrorBone(limb.bone))], right, mass);
        }
    }
}

}  // namespace

namespace looks {

FigureLook playerKicker() {
    return {.shirt = Color::hex(0x2a6fe0), .shorts = Color::hex(0xf5f7fb), .socks = Color::hex(0x2a6fe0)};
}

FigureLook opponent0Kicker() {
    return {.shirt = Color::hex(0xe23b3b), .shorts = Color::hex(0x2b2f3a), .socks = Color::hex(0xe23b3b),
            .hair = Color::hex(0x121212)};
}

FigureLook opponent1Kicker() {
    return {.shirt = Color::hex(0xf7c520), .shorts = Color::hex(0x1f4fa8), .socks = Color::hex(0xf7c520),
            .skin = Color::hex(0xb9825a), .hair = Color::hex(0x1d140e)};
}

FigureLook goalkeeper() {
    return {.shirt = Color::hex(0x9be22b), .shorts = Color::hex(0x1c1f26), .socks = Color::hex(0x9be22b),
            .hair = Color::hex(0x7a4a22), .gloves = true, .glove = Color::hex(0xff8a1f)};
}

FigureLook walker() {
    return {.shirt = Color::hex(0xff7a1a), .shorts = Color::hex(0x3c4350), .socks = Color::hex(0xe9ecf1),
            .skin = Color::hex(0xd9a47c), .hair = Color::hex(0x2a1d14)};
}

}  // namespace looks

engine::GameObject& buildFigure(engine::GameObject& root, const FigureLook& look, const FigureOptions& options) {
    std::array<engine::Transform*, engine::kHumanBoneCount> bones{};
    for (const BonePlace& place : kSkeleton) {
        const auto parent = engine::humanBoneParent(place.bone);
        engine::GameObject& parentObject = parent ? bones[engine::boneIndex(*parent)]->gameObject() : root;
        engine::GameObject& bone = makeChild(parentObject, std::string(engine::humanBoneName(place.bone)), place.offset);
        bone.layer = root.layer;
        bones[engine::boneIndex(place.bone)] = &bone.transform();
    }
    if (options.limbBodies) addLimbBodies(bones, options.mass);

    engine::GameObject& body = makeChild(root, "Body");
    body.layer = root.layer;
    auto* renderer = body.addComponent<engine::FigureRenderer>();
    renderer->shirt = look.shirt;
    renderer->shorts = look.shorts;
    renderer->skin = look.skin;
    renderer->hair = look.hair;
    renderer->gloves = look.glove;
    renderer->hasGloves = look.gloves;
    for (engine::Transform* t : bones) renderer->bones.emplace_back(t);
    addPieces(*renderer, look);
    return body;
}

engine::Animator& animateFigure(engine::GameObject& root, engine::ControllerRef controller) {
    auto* animator = root.addComponent<engine::Animator>();
    animator->setController(std::move(controller));
    return *animator;
}

void setFigureKinematic(engine::GameObject& root, bool kinematic) {
    for (engine::Rigidbody* body : root.getComponentsInChildren<engine::Rigidbody>(true)) body->setKinematic(kinematic);
}

}  // namespace scenes
