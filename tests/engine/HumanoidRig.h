// A limp humanoid rig for tests and benches: eleven capsule limbs on a bone hierarchy (hips at
// the root), joined by cone-twist joints at the spine, neck, shoulders and hips and by hinges at
// the knees and elbows. Each limb's bone origin sits at its joint, its capsule hangs from there.
// Standing pose, facing +z, feet on y = 0 when the rig's origin is at `at`.
#pragma once

#include "engine/Joints.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

#include <string>
#include <vector>

namespace rig {

enum class JointKind { None, Cone, Hinge };

struct LimbSpec {
    const char* name;
    int parent;              // index in kLimbs, -1 for the root
    engine::Vec3 origin;     // bone origin (the joint) relative to the rig's origin
    float radius;
    float length;            // including the caps
    int direction;           // capsule axis: 0 = x, 1 = y
    float along;             // capsule centre from the origin along +y (negative: hanging)
    JointKind joint;
    engine::Vec3 axis;       // twist or hinge axis, local
    float limitA, limitB, limitC;  // cone: swing1, swing2, twist; hinge: low, high
};

// Knees bend the foot back (a positive turn about +x), elbows the hand forward (negative).
inline const std::vector<LimbSpec> kLimbs = {
    {"Hips", -1, {0, 0.95f, 0}, 0.14f, 0.38f, 0, 0, JointKind::None, {0, 0, 0}, 0, 0, 0},
    {"Spine", 0, {0, 1.02f, 0}, 0.14f, 0.46f, 1, 0.23f, JointKind::Cone, {0, 1, 0}, 30, 30, 20},
    {"Head", 1, {0, 1.52f, 0}, 0.1f, 0.26f, 1, 0.13f, JointKind::Cone, {0, 1, 0}, 45, 45, 40},
    {"UpperLeg.L", 0, {-0.11f, 0.9f, 0}, 0.07f, 0.46f, 1, -0.23f, JointKind::Cone, {0, -1, 0}, 45, 30, 35},
    {"LowerLeg.L", 3, {-0.11f, 0.46f, 0}, 0.05f, 0.46f, 1, -0.23f, JointKind::Hinge, {1, 0, 0}, 0, 130, 0},
    {"UpperLeg.R", 0, {0.11f, 0.9f, 0}, 0.07f, 0.46f, 1, -0.23f, JointKind::Cone, {0, -1, 0}, 45, 30, 35},
    {"LowerLeg.R", 5, {0.11f, 0.46f, 0}, 0.05f, 0.46f, 1, -0.23f, JointKind::Hinge, {1, 0, 0}, 0, 130, 0},
    {"UpperArm.L", 1, {-0.25f, 1.42f, 0}, 0.05f, 0.3f, 1, -0.15f, JointKind::Cone, {0, -1, 0}, 80, 80, 30},
    {"LowerArm.L", 7, {-0.25f, 1.12f, 0}, 0.04f, 0.3f, 1, -0.15f, JointKind::Hinge, {1, 0, 0}, -140, 0, 0},
    {"UpperArm.R", 1, {0.25f, 1.42f, 0}, 0.05f, 0.3f, 1, -0.15f, JointKind::Cone, {0, -1, 0}, 80, 80, 30},
    {"LowerArm.R", 9, {0.25f, 1.12f, 0}, 0.04f, 0.3f, 1, -0.15f, JointKind::Hinge, {1, 0, 0}, -140, 0, 0},
};

inline constexpr float kDrag = 0.05f;
inline constexpr float kAngularDrag = 2;

struct Rig {
    std::vector<engine::GameObject*> limbs;   // in kLimbs order
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::Joint*> joints;       // null for the root

    void setKinematic(bool on) const {
        for (engine::Rigidbody* b : bodies) b->setKinematic(on);
    }
};

inline engine::Joint* addJoint(engine::GameObject& limb, const LimbSpec& spec) {
    if (spec.joint == JointKind::Cone) {
        auto* j = limb.addComponent<engine::ConeTwistJoint>();
        j->swingSpan1 = spec.limitA;
        j->swingSpan2 = spec.limitB;
        j->twistSpan = spec.limitC;
        return j;
    }
    auto* j = limb.addComponent<engine::HingeJoint>();
    j->lowLimit = spec.limitA;
    j->highLimit = spec.limitB;
    return j;
}

inline Rig build(engine::Scene& scene, const engine::Vec3& at, const std::string& prefix = "") {
    Rig r;
    for (const LimbSpec& spec : kLimbs) {
        engine::Transform* parent = spec.parent >= 0 ? &r.limbs[static_cast<size_t>(spec.parent)]->transform() : nullptr;
        engine::GameObject* limb = scene.createObject(prefix + spec.name, parent);
        limb->transform().setPosition(at + spec.origin);
        limb->addComponent<engine::CapsuleCollider>()->set(spec.radius, spec.length, spec.direction,
                                                          engine::Vec3(0, spec.along, 0));
        engine::Rigidbody* body = limb->addComponent<engine::Rigidbody>();
        // Calm limbs, as a ragdoll's are: about Bullet's ragdoll damping of 0.85 a second.
        body->drag = kDrag;
        body->angularDrag = kAngularDrag;
        engine::Joint* joint = nullptr;
        if (spec.joint != JointKind::None) {
            joint = addJoint(*limb, spec);
            joint->connectedBody = r.bodies[static_cast<size_t>(spec.parent)];
            joint->axis = spec.axis;
        }
        r.limbs.push_back(limb);
        r.bodies.push_back(body);
        r.joints.push_back(joint);
    }
    return r;
}

}  // namespace rig
