/*
 * Builds the poses and clips the controllers share: a pose can be reflected or laid over another,
 * then keyed into an immutable clip.
 */
#include "scenes/controllers/Controllers.h"

#include <algorithm>

namespace scenes::controllers {

Pose mirrored(const Pose& pose) {
    Pose out;
    out.reserve(pose.size());
    // Angles of (25, 0, 20) become (25, 0, -20) on the opposite bone.
    for (const engine::BoneAngles& b : pose)
        out.push_back({engine::mirrorBone(b.bone), engine::Vec3(b.euler.x, -b.euler.y, -b.euler.z)});
    return out;
}

// An overriding bone replaces the base's whole rotation, not single axes.
Pose with(const Pose& base, const Pose& over) {
    Pose out = over;
    for (const engine::BoneAngles& b : base)
        if (std::none_of(over.begin(), over.end(), [&](const engine::BoneAngles& o) { return o.bone == b.bone; }))
            out.push_back(b);
    return out;
}

engine::ClipRef clip(const char* name, float length, bool loop, const std::vector<engine::KeyPose>& keys,
                     std::vector<engine::ClipEvent> events) {
    return std::make_shared<const engine::AnimationClip>(name, length, loop, keys, std::move(events));
}

}  // namespace scenes::controllers
