// Position, rotation and scale of a scene object, and its place in the hierarchy.
//
// Every scene object has exactly one Transform, created and freed with it. Children are kept
// in order; `setParent` appends. World values are computed from the parent chain on demand.
// forward = rotation * (0, 0, 1), right = rotation * (1, 0, 0), up = rotation * (0, 1, 0).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

enum class Space { Self, World };

class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    // keepWorld: the world pose stays, the local one is recomputed.
    void setParent(Transform* p, bool keepWorld = true);
    bool isChildOf(const Transform& ancestor) const;
    Transform* find(const std::string& childName) const;  // direct children only

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return engine::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    // Both in one walk up the parents.
    void worldPose(Vec3& position, Quat& rotation) const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(euler(e)); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const;
    Vec3 inverseTransformDirection(const Vec3& world) const;

    void translate(const Vec3& v, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));
    void lookAt(const Transform& target) { lookAt(target.position()); }

    // Bumped on every change of this transform's local pose or parent; physics uses it to
    // notice teleports of dynamic bodies and moves of kinematic ones.
    uint64_t version() const { return version_; }
    // Counts the scale writes and re-parentings on this thread: while it stands still, no
    // transform's lossy scale has changed, so physics need not walk the parents to look.
    static uint64_t scaleChanges();

private:
    friend class GameObject;
    friend class Scene;
    void touch();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    uint64_t version_ = 0;
};

}  // namespace engine
