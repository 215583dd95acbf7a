// The humanoid skeleton: a fixed set of bones, each a scene object named after its bone
// ("Hips", "Spine", ..., "RightToes"), parented in the usual human chain with "Hips" as the
// root bone. Posing means setting the bones' local rotations (and the hips' local position);
// everything hung under a bone (a collider, a body, a drawn part) moves with it.
//
// A skeleton is bound by name under a figure's root; a bone that is missing stays empty and
// is simply not posed. The rest pose is the bones' local pose at binding time: clips rotate
// bones relative to it.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

class Transform;

enum class HumanBone : uint8_t {
    Hips,
    Spine,
    Chest,
    Neck,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    LeftToes,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
    RightToes,
};
inline constexpr size_t kHumanBoneCount = 19;

// The bone's object name, e.g. "LeftUpperArm".
std::string_view humanBoneName(HumanBone bone);
std::optional<HumanBone> humanBoneFromName(std::string_view name);
// The bone it hangs from; none for the hips.
std::optional<HumanBone> humanBoneParent(HumanBone bone);
// The mirror bone (left for right and back); the trunk and head are their own mirror.
HumanBone mirrorBone(HumanBone bone);
constexpr size_t boneIndex(HumanBone bone) { return static_cast<size_t>(bone); }

class Skeleton {
public:
    // Finds the bones by name among `root` and its descendants; false unless every bone is
    // found. The rest pose of a newly found bone is read now; a bone bound before keeps its own.
    bool bind(Transform& root);
    Transform* bone(HumanBone b) const { return bones_[boneIndex(b)].get(); }
    bool complete() const;
    const Quat& restRotation(HumanBone b) const { return restRotation_[boneIndex(b)]; }
    const Vec3& restPosition(HumanBone b) const { return restPosition_[boneIndex(b)]; }

private:
    std::array<Ref<Transform>, kHumanBoneCount> bones_;
    std::array<Quat, kHumanBoneCount> restRotation_{};
    std::array<Vec3, kHumanBoneCount> restPosition_{};
};

}  // namespace engine
