/*
 * Ties the humanoid bones to scene objects and records their rest pose. A constant table, indexed
 * by bone, answers the name, parent and mirror lookups. Binding walks a transform tree, matches
 * object names against that table to fill the bone slots, then reads a rest pose for each slot
 * whose transform changed.
 */
#include "engine/Skeleton.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <algorithm>

namespace engine {

namespace {

struct BoneInfo {
    std::string_view name;
    std::optional<HumanBone> parent;
    HumanBone mirror;
};

using B = HumanBone;
// Row i must describe the enumerator with value i, since lookups index by the enum and
// humanBoneFromName casts the row number back: "Neck" matches row 3, which is HumanBone::Neck.
constexpr std::array<BoneInfo, kHumanBoneCount> kBones{{
    {"Hips", std::nullopt, B::Hips},
    {"Spine", B::Hips, B::Spine},
    {"Chest", B::Spine, B::Chest},
    {"Neck", B::Chest, B::Neck},
    {"Head", B::Neck, B::Head},
    {"LeftUpperArm", B::Chest, B::RightUpperArm},
    {"LeftLowerArm", B::LeftUpperArm, B::RightLowerArm},
    {"LeftHand", B::LeftLowerArm, B::RightHand},
    {"RightUpperArm", B::Chest, B::LeftUpperArm},
    {"RightLowerArm", B::RightUpperArm, B::LeftLowerArm},
    {"RightHand", B::RightLowerArm, B::LeftHand},
    {"LeftUpperLeg", B::Hips, B::RightUpperLeg},
    {"LeftLowerLeg", B::LeftUpperLeg, B::RightLowerLeg},
    {"LeftFoot", B::LeftLowerLeg, B::RightFoot},
    {"LeftToes", B::LeftFoot, B::RightToes},
    {"RightUpperLeg", B::Hips, B::LeftUpperLeg},
    {"RightLowerLeg", B::RightUpperLeg, B::LeftLowerLeg},
    {"RightFoot", B::RightLowerLeg, B::LeftFoot},
    {"RightToes", B::RightFoot, B::LeftToes},
}};

// Visits a parent before its children, depth first; the first object with a bone's name takes the
// slot and later duplicates are ignored.
void collect(Transform& t, std::array<Ref<Transform>, kHumanBoneCount>& out) {
    if (const auto b = humanBoneFromName(t.gameObject().name); b && !out[boneIndex(*b)]) out[boneIndex(*b)] = &t;
    for (Transform* c : t.children()) collect(*c, out);
}

}  // namespace

std::string_view humanBoneName(HumanBone bone) { return kBones[boneIndex(bone)].name; }

std::optional<HumanBone> humanBoneFromName(std::string_view name) {
    for (size_t i = 0; i < kBones.size(); ++i)
        if (kBones[i].name == name) return static_cast<HumanBone>(i);
    return std::nullopt;
}

std::optional<HumanBone> humanBoneParent(HumanBone bone) { return kBones[boneIndex(bone)].parent; }

HumanBone mirrorBone(HumanBone bone) { return kBones[boneIndex(bone)].mirror; }

bool Skeleton::bind(Transform& root) {
    // Copied before the clear, so the loop below can tell a bone that stayed from a newly found
    // one.
    const std::array<Ref<Transform>, kHumanBoneCount> before = bones_;
    bones_ = {};
    collect(root, bones_);
    for (size_t i = 0; i < kHumanBoneCount; ++i) {
        const Transform* t = bones_[i].get();
        // A bone bound before keeps its rest pose: it may be posed now.
        if (t && t == before[i].get()) continue;
        // An empty slot gets the identity pose, so a bone that is missing in one bind and returns
        // in a later one has its rest pose read afresh.
        restRotation_[i] = t ? t->localRotation() : Quat(1, 0, 0, 0);
        restPosition_[i] = t ? t->localPosition() : Vec3(0);
    }
    return complete();
}

bool Skeleton::complete() const {
    return std::all_of(bones_.begin(), bones_.end(), [](const Ref<Transform>& r) { return r.get() != nullptr; });
}

}  // namespace engine
