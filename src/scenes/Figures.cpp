#include "scenes/Figures.h"

#include "engine/Joints.h"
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

constexpr bool inBoneOrder() {
    for (size_t i = 0; i < kSkeleton.size(); ++i)
        if (engine::boneIndex(kSkeleton[i].bone) != i) return false;
    return true;
}
static_assert(inBoneOrder(), "the rest skeleton is indexed by bone");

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

// ---- Limb bodies and joints ----

enum class Shape { Capsule, Sphere };
enum class JointKind { None, Cone, Hinge };

// A limb's body: its share of the figure's mass, its collider in the bone's space (a capsule
// along local `axis`, 0 = x, 1 = y) and the joint at the bone's origin that holds it to the
// nearest limb above it. Cone twist axes run along the limb; hinges turn about the bone's x
// (a knee bends at positive angles, an elbow at negative ones, as the clips bend them).
// Eleven bodies: the trunk above the hips is one body from the belly to the shoulders (the
// spine bone rides on it and the trunk bends at the chest joint), and the feet ride on the
// shins. Every body and joint a falling figure carries is solved every step, and the trunk's
// small bend and the ankles' tilt did not pay for their three bodies and three joints.
// Sized so that no two limbs that are not joined overlap in the rest pose: the arms hang
// clear of the trunk and the legs clear of each other. The mass shares stay within 4:1 of
// each other, so the joint solver can hold a heavy trunk on light forearms.
struct LimbSpec {
    HumanBone bone;
    float massShare;
    Shape shape;
    float radius;
    float height;  // with the caps
    Vec3 center;
    int axis = 1;
    JointKind joint = JointKind::None;
    Vec3 twistAxis{0, -1, 0};
    float swing = 0, twist = 0;  // cone: half-angles; hinge: low and high limits
};

constexpr LimbSpec kLimbs[] = {
    {B::Hips, 0.15f, Shape::Capsule, 0.12f, 0.4f, {0, -0.02f, 0}, 0},
    {B::Chest, 0.18f, Shape::Capsule, 0.15f, 0.5f, {0, 0.01f, 0}, 1, JointKind::Cone, {0, 1, 0}, 30, 20},
    {B::Head, 0.07f, Shape::Sphere, 0.16f, 0, {0, 0.18f, 0}, 1, JointKind::Cone, {0, 1, 0}, 40, 40},
    {B::LeftUpperArm, 0.06f, Shape::Capsule, 0.07f, 0.32f, {0, -0.13f, 0}, 1, JointKind::Cone, {0, -1, 0}, 80, 20},
    {B::LeftLowerArm, 0.05f, Shape::Capsule, 0.06f, 0.4f, {0, -0.17f, 0}, 1, JointKind::Hinge, {}, -140, 0},
    {B::LeftUpperLeg, 0.1f, Shape::Capsule, 0.09f, 0.5f, {0, -0.21f, 0}, 1, JointKind::Cone, {0, -1, 0}, 50, 10},
    // The shin reaches past the ankle and leans over the foot: a limp figure dropped upright
    // lands on its toes' side and folds, rather than balancing on two round ends.
    {B::LeftLowerLeg, 0.09f, Shape::Capsule, 0.08f, 0.5f, {0, -0.23f, 0.03f}, 1, JointKind::Hinge, {}, 0, 145},
};

using Bones = std::array<engine::Transform*, engine::kHumanBoneCount>;

engine::Transform* bone(const Bones& bones, HumanBone b) { return bones[engine::boneIndex(b)]; }

void addCollider(engine::GameObject& o, const LimbSpec& limb) {
    switch (limb.shape) {
        case Shape::Capsule: o.addComponent<engine::CapsuleCollider>()->set(limb.radius, limb.height, limb.axis, limb.center); break;
        case Shape::Sphere: {
            auto* s = o.addComponent<engine::SphereCollider>();
            s->setRadius(limb.radius);
            s->setCenter(limb.center);
            break;
        }
    }
}

// The body of the nearest bone above `b` that has one.
engine::Rigidbody* bodyAbove(const Bones& bones, HumanBone b) {
    for (auto up = engine::humanBoneParent(b); up; up = engine::humanBoneParent(*up))
        if (auto* body = bone(bones, *up)->gameObject().getComponent<engine::Rigidbody>()) return body;
    return nullptr;
}

void addJoint(engine::GameObject& o, const LimbSpec& limb, engine::Rigidbody* above) {
    if (limb.joint == JointKind::Cone) {
        auto* j = o.addComponent<engine::ConeTwistJoint>();
        j->connectedBody = above;
        j->axis = limb.twistAxis;
        j->swingSpan1 = j->swingSpan2 = limb.swing;
        j->twistSpan = limb.twist;
    } else if (limb.joint == JointKind::Hinge) {
        auto* j = o.addComponent<engine::HingeJoint>();
        j->connectedBody = above;
        j->axis = Vec3(1, 0, 0);
        j->lowLimit = limb.swing;
        j->highLimit = limb.twist;
    }
}

void addLimb(const Bones& bones, const LimbSpec& limb, float figureMass) {
    engine::GameObject& o = bone(bones, limb.bone)->gameObject();
    auto* body = o.addComponent<engine::Rigidbody>();
    body->setMass(limb.massShare * figureMass);
    body->setKinematic(true);
    body->drag = 0.3f;
    body->angularDrag = 4;
    body->setSleepThresholds(1.0f, 2.0f);
    body->setSleepDelay(0.3f);
    body->setContinuousCollision(false);
    addCollider(o, limb);
    addJoint(o, limb, bodyAbove(bones, limb.bone));
}

// Parents before children (the table's order), so every joint finds the body above it.
void addLimbBodies(const Bones& bones, float mass) {
    for (const LimbSpec& limb : kLimbs) {
        addLimb(bones, limb, mass);
        if (leftSide(limb.bone)) {
            LimbSpec right = limb;
            right.bone = engine::mirrorBone(limb.bone);
            right.center.x = -limb.center.x;
            addLimb(bones, right, mass);
        }
    }
}

// Every bone below the hips back at its rest offset from its parent.
void restoreBoneLengths(engine::GameObject& root) {
    for (engine::Transform* t : root.transform().children()) {
        const auto b = engine::humanBoneFromName(t->gameObject().name);
        if (b && *b != HumanBone::Hips) t->setLocalPosition(kSkeleton[engine::boneIndex(*b)].offset);
        restoreBoneLengths(t->gameObject());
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
    Bones bones{};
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
    if (kinematic) restoreBoneLengths(root);
    for (engine::Rigidbody* body : root.getComponentsInChildren<engine::Rigidbody>(true)) body->setKinematic(kinematic);
}

void restFigurePose(const engine::Animator& animator) {
    const engine::Skeleton& skeleton = animator.skeleton();
    for (size_t i = 0; i < engine::kHumanBoneCount; ++i)
        if (engine::Transform* t = skeleton.bone(static_cast<HumanBone>(i))) {
            t->setLocalPosition(skeleton.restPosition(static_cast<HumanBone>(i)));
            t->setLocalRotation(skeleton.restRotation(static_cast<HumanBone>(i)));
        }
}

}  // namespace scenes
