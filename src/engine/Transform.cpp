/*
 * Stores a local position, rotation and scale per node and derives world values by walking up the
 * parent pointers, with nothing cached. World setters convert their argument into the parent's
 * space and store the local result, so a later move of the parent carries its children along. Pose
 * writes call touch(), which bumps this node's version but not its descendants'; scale writes and
 * re-parentings also bump a per-thread counter. setParent keeps the parent pointer and both
 * parents' child lists in step.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::siblingIndex() const {
    // Without a parent there is no sibling list to search, so a root reports 0.
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself; the assertion in
    // setParent relies on that to reject self-parenting.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::find(const std::string& childName) const {
    // Names may repeat: the first match in child order is returned, or null if there is none.
    for (Transform* c : children_)
        if (c->gameObject().name == childName) return c;
    return nullptr;
}

namespace {
thread_local uint64_t gScaleChanges = 0;
}  // namespace

void Transform::touch() { ++version_; }

uint64_t Transform::scaleChanges() { return gScaleChanges; }

void Transform::setParent(Transform* p, bool keepWorld) {
    if (p == parent_) return;
    assert(!(p && p->isChildOf(*this)) && "a transform cannot become its own descendant");
    // World values are read before parent_ changes, because these getters walk the parent chain.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        // remove and erase keep the order of the remaining siblings, whose indices close up.
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    ++gScaleChanges;
    if (keepWorld) {
        const Vec3 ps = p ? p->lossyScale() : Vec3(1);
        // Undoes the product in lossyScale: world scale 6 under a parent scale of 2 stores 3. A
        // parent component of 0 cannot be divided out, so the world value is stored as it is.
        localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
        localRotation_ = p ? glm::inverse(p->rotation()) * wr : wr;
        localPosition_ = p ? p->inverseTransformPoint(wp) : wp;
    }
    touch();
    // Activation in the hierarchy may have changed with the new parent.
    gameObject().scene().refreshHierarchy(gameObject());
}

void Transform::setLocalPosition(const Vec3& p) { localPosition_ = p; touch(); }
void Transform::setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); touch(); }
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    ++gScaleChanges;
    touch();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::worldPose(Vec3& position, Quat& rotation) const {
    // The rotations are composed from the root down, as rotation() does, so that both give
    // the same bits.
    constexpr int kMaxDepth = 32;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    position = localPosition_;
    for (const Transform* p = parent_; p; p = p->parent_) {
        // Lifts the point one level by scale, then rotation, then offset, the order transformPoint
        // uses. Local x 1 under an unrotated parent with scale 2 and x 5 becomes 7.
        position = p->localPosition_ + p->localRotation_ * (p->localScale_ * position);
        if (depth == kMaxDepth) {
            rotation = this->rotation();
            return;
        }
        chain[depth++] = p;
    }
    if (depth == 0) {
        rotation = localRotation_;
        return;
    }
    // The last entry of chain is the root. With parent A under root R the result is (R * A) *
    // local; another grouping could round differently.
    rotation = chain[depth - 1]->localRotation_;
    for (int i = depth - 2; i >= 0; --i) rotation = rotation * chain[i]->localRotation_;
    rotation = rotation * localRotation_;
}

Vec3 Transform::lossyScale() const {
    // A component-wise product that leaves rotations out, so shear from a rotated child under
    // unevenly scaled parents is not represented.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

void Transform::setRotation(const Quat& q) {
    // The parent's inverse goes on the left, so that parent rotation * local rotation gives q
    // again.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    touch();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

Mat4 Transform::localToWorldMatrix() const {
    // The rightmost factor acts first: scale, rotation, translation, and then the parents'
    // matrices.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::transformPoint(const Vec3& local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    // Undoes transformPoint in reverse, with the parents already undone in the line above. An axis
    // with scale 0 has lost its coordinate, so 0 is returned for it instead of a division by zero.
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    return Vec3(localScale_.x != 0 ? unrotated.x / localScale_.x : 0, localScale_.y != 0 ? unrotated.y / localScale_.y : 0,
                localScale_.z != 0 ? unrotated.z / localScale_.z : 0);
}

// Rotation alone is applied, so scale and position do not affect a direction.
Vec3 Transform::transformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

void Transform::translate(const Vec3& v, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * v : v));
}

void Transform::rotate(const Vec3& e, Space space) {
    // For Self the turn is multiplied on the right, about the object's own axes; for World on the
    // left, about the world axes.
    const Quat r = euler(e);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    // The limit is a squared length, so a target closer than 1e-6 units gives no usable direction
    // and leaves the rotation unchanged.
    if (sqrMagnitude(dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

}  // namespace engine
