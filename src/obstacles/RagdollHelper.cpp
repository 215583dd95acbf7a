#include "obstacles/RagdollHelper.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shot/MatchRules.h"

#include <algorithm>
#include <cmath>

using engine::HumanBone;
using engine::Quat;
using engine::Vec3;

namespace {

// Every active transform of the tree under `t`, parents before their children, so that
// setting world poses in this order never moves a part already set.
void collectParts(engine::Transform& t, std::vector<RagdollHelper::BodyPart>& parts) {
    if (!t.gameObject().activeInHierarchy()) return;
    parts.push_back({&t, t.position(), t.rotation()});
    for (engine::Transform* child : t.children()) collectParts(*child, parts);
}

// The way a figure lies or stands, seen from above: from its feet to its head.
Vec3 heading(const Vec3& head, const Vec3& feet) {
    Vec3 d = head - feet;
    d.y = 0;
    return d;
}

// The turn about the vertical that takes one level direction onto another.
Quat turnAboutUp(const Vec3& from, const Vec3& to) {
    const float radians = std::atan2(glm::cross(from, to).y, glm::dot(from, to));
    return engine::angleAxis(glm::degrees(radians), Vec3(0, 1, 0));
}

// How long a knocked-down figure lies before it gets up: shorter as the player wins more.
float getUpDelay(int totalLevel) {
    if (totalLevel < 6) return 1.5f;
    if (totalLevel <= 15) return 1.0f;
    return 0.7f;
}

}  // namespace

void RagdollHelper::start() { setUp(); }

// Also run by a knock-down that comes before the figure's first frame.
void RagdollHelper::setUp() {
    if (setUp_) return;
    setUp_ = true;
    setKinematic(true);
    collectParts(transform(), bodyParts);
    anim = gameObject().getComponent<engine::Animator>();
    hips_ = anim ? anim->getBoneTransform(HumanBone::Hips) : nullptr;

    std::vector<const engine::Transform*> animatedBones;
    if (anim && anim->controller())
        for (const HumanBone b : anim->controller()->animatedBones()) animatedBones.push_back(anim->getBoneTransform(b));
    rest_.reserve(bodyParts.size());
    for (const BodyPart& part : bodyParts) {
        const engine::Transform& t = *part.transform;
        const bool animated = std::find(animatedBones.begin(), animatedBones.end(), &t) != animatedBones.end();
        rest_.push_back({t.localPosition(), t.localRotation(), animated});
    }
}

void RagdollHelper::setRagdolled(bool value) {
    setUp();
    if (value && state == RagdollState::animated) knockDown();
    else if (!value && state == RagdollState::ragdolled) getUp();
}

void RagdollHelper::knockDown() {
    setKinematic(false);
    if (anim) anim->setEnabled(false);
    state = RagdollState::ragdolled;
    takeHitOfNearestBall();
}

void RagdollHelper::takeHitOfNearestBall() {
    constexpr float kReach = 1.0f;
    constexpr float kSlowest = 1.0f;  // below this a ball's body speed is no throw
    engine::Rigidbody* limb = nullptr;
    const engine::GameObject* ball = nullptr;
    float nearest = kReach;
    const std::vector<engine::Rigidbody*> limbs = gameObject().getComponentsInChildren<engine::Rigidbody>();
    for (const engine::GameObject* candidate : gameObject().scene().findWithTag("Ball")) {
        const Vec3 at = candidate->transform().position();
        for (engine::Rigidbody* body : limbs)
            if (const float d = engine::distance(at, body->transform().position()); d < nearest) {
                nearest = d;
                limb = body;
                ball = candidate;
            }
    }
    if (!limb) return;
    const engine::Rigidbody* ballBody = ball->getComponent<engine::Rigidbody>();
    Vec3 velocity = ballBody ? ballBody->velocity() : Vec3(0);
    if (glm::length(velocity) <= kSlowest) {
        const Vec3 towards = limb->transform().position() - ball->transform().position();
        velocity = glm::length(towards) > 1e-4f ? glm::normalize(towards) * hitBallSpeed : Vec3(0);
    }
    limb->addForce(velocity * (ballBody ? ballBody->mass() : 1.0f), engine::ForceMode::Impulse);
}

void RagdollHelper::getUp() {
    setKinematic(true);
    // Limp joints stretch a little; the limbs go back to their built lengths before the pose
    // is stored, so the stored pose is the one the blend can reach by rotations alone.
    for (size_t i = 1; i < bodyParts.size(); ++i)
        if (engine::Transform* t = bodyParts[i].transform.get(); t && t != hips_.get()) t->setLocalPosition(rest_[i].localPosition);
    ragdollingEndTime = engine::Time::timeAsDouble();
    if (anim) anim->setEnabled(true);
    state = RagdollState::blendToAnim;
    for (BodyPart& part : bodyParts)
        if (const engine::Transform* t = part.transform.get()) {
            part.storedRotation = t->rotation();
            part.storedPosition = t->position();
        }
    ragdolledFeetPosition = midpoint(HumanBone::LeftToes, HumanBone::RightToes);
    ragdolledHeadPosition = bonePosition(HumanBone::Head);
    ragdolledHipPosition = bonePosition(HumanBone::Hips);
}

void RagdollHelper::BackToNormal() { startRoutine(MakeToback()); }

engine::Routine RagdollHelper::MakeToback() {
    const MatchLevels* levels = MatchLevels::current();
    co_await engine::wait(getUpDelay(levels ? levels->StoredLevel() : 0));
    setRagdolled(false);
}

void RagdollHelper::setKinematic(bool newValue) {
    for (engine::Rigidbody* body : gameObject().getComponentsInChildren<engine::Rigidbody>()) body->setKinematic(newValue);
}

void RagdollHelper::lateUpdate() {
    if (state != RagdollState::blendToAnim) return;
    // Time since the get-up began, in double: the same get-up however long the run has gone on.
    const float since = static_cast<float>(engine::Time::timeAsDouble() - ragdollingEndTime);
    restoreUnanimatedParts();
    if (since <= animToGetUpTransitionTime) alignRootUnderRagdoll();
    const float blend = std::clamp(1 - (since - animToGetUpTransitionTime) / ragdollToAnimBlendTime, 0.0f, 1.0f);
    blendPose(blend);
    // The Animator would leave a still pose alone; after this frame's blend it must write it again.
    if (anim) anim->bonesMoved();
    if (blend == 0) state = RagdollState::animated;
}

// The parts the Animator does not pose show their rest pose as the "animated" one.
void RagdollHelper::restoreUnanimatedParts() {
    for (size_t i = 1; i < bodyParts.size(); ++i)
        if (engine::Transform* t = bodyParts[i].transform.get(); t && !rest_[i].animated) t->setLocalRotation(rest_[i].localRotation);
}

void RagdollHelper::alignRootUnderRagdoll() {
    engine::Transform& root = transform();
    const Vec3 origin = root.position() + (ragdolledHipPosition - bonePosition(HumanBone::Hips));
    root.setPosition(Vec3(origin.x, groundBelow(origin), origin.z));

    const Vec3 lying = heading(ragdolledHeadPosition, ragdolledFeetPosition);
    if (glm::dot(lying, lying) < 1e-6f) return;  // lying on end: no way to tell
    root.setRotation(root.rotation() * turnAboutUp(animatedHeading(), lying));
}

// Feet to head of the animated pose, seen from above. An upright pose says next to nothing
// about its facing that way (a slight lean would turn the figure half round), so it stands
// for its root's forward: the figure gets up facing along the line it lay on.
Vec3 RagdollHelper::animatedHeading() const {
    const Vec3 head = bonePosition(HumanBone::Head);
    const Vec3 feet = midpoint(HumanBone::LeftFoot, HumanBone::RightFoot);
    const Vec3 flat = heading(head, feet);
    constexpr float kUpright = 0.25f;  // level share of feet to head below which a pose is upright
    if (glm::length(flat) < kUpright * glm::length(head - feet)) return heading(transform().forward(), Vec3(0));
    return flat;
}

float RagdollHelper::groundBelow(const Vec3& origin) const {
    float ground = 0;
    const engine::Transform& root = transform();
    for (const engine::RaycastHit& hit : engine::Physics::raycastAll({origin, Vec3(0, -1, 0)})) {
        const engine::Transform& t = hit.transform();
        if (&t == &root || t.isChildOf(root)) continue;
        ground = std::max(ground, hit.point.y);
    }
    return ground;
}

void RagdollHelper::blendPose(float blend) {
    const engine::Transform* root = &transform();
    for (const BodyPart& part : bodyParts) {
        engine::Transform* t = part.transform.get();
        if (!t || t == root) continue;
        if (t == hips_.get()) t->setPosition(engine::lerp(t->position(), part.storedPosition, blend));
        t->setRotation(glm::slerp(t->rotation(), part.storedRotation, blend));
    }
}

Vec3 RagdollHelper::bonePosition(HumanBone bone) const {
    const engine::Transform* t = anim ? anim->getBoneTransform(bone) : nullptr;
    return t ? t->position() : transform().position();
}

Vec3 RagdollHelper::midpoint(HumanBone left, HumanBone right) const { return (bonePosition(left) + bonePosition(right)) * 0.5f; }
