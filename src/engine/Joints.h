// Joints between the limbs of a figure, on Bullet's constraints.
//
// A joint sits on a limb object that carries its own Rigidbody and joins that body to
// `connectedBody`, the parent limb's body (hips -> spine -> chest -> upper arm -> lower arm...).
// Rules:
// - `connectedBody`, `anchor`, `axis` and the limits are read when the joint is made: set them
//   before the object is activated (or before the next step). The joint is made once both bodies are in the physics world
//   (at the next step or query); its frame is the anchor (local to this object) with the twist or
//   hinge axis `axis` (local too), and the connected body's frame is taken from the two bodies'
//   poses at that moment, so a figure built in its rest pose is joined in that pose.
// - Joined limbs never collide with each other.
// - The Bullet constraint is removed and freed whenever the joint or either body leaves the world
//   (destroyed, deactivated, scene unloaded); the joint is made anew, from the poses of that
//   moment, when all three are back. A destroyed connected body clears `connectedBody`.
// - Switching the limbs kinematic or dynamic keeps the joint and its frames. Between two
//   kinematic limbs it rests outside Bullet's solver (there is nothing to solve).
// Angles are degrees.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>

namespace engine {

class Rigidbody;

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody = nullptr;  // set before the object is activated
    Vec3 anchor{0};                      // local to this object
    Vec3 axis{1, 0, 0};                  // local: twist axis (cone) / hinge axis

    // The Bullet constraint exists now (both bodies and the joint are in the world).
    bool isMade() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

protected:
    Joint();
    void engineActivate() override;
    void engineDeactivate() override;

    // The joint's frames in world space, as they are now: on this body and on the connected one.
    // They coincide while the joint is at its rest pose. False while the joint is not made.
    bool worldFrames(Quat& onThis, Quat& onConnected) const;

private:
    std::unique_ptr<Impl> impl_;
};

// A ball joint with a cone limit on the swing of the twist axis and a limit on the twist about
// it (neck, shoulders, hips, spine). The two swing spans are the half-angles of the cone's
// ellipse; `twistSpan` the half-range of the twist.
class ConeTwistJoint final : public Joint {
public:
    float swingSpan1 = 30, swingSpan2 = 30, twistSpan = 20;  // degrees

    // Now: the angle between the two frames' twist axes, and the twist about them.
    float swingAngle() const;
    float twistAngle() const;
};

// A one-axis joint with angle limits (knees, elbows). The angle is 0 in the pose in which the
// joint was made, and positive for a turn of this limb about `axis` (right-handed).
class HingeJoint final : public Joint {
public:
    float lowLimit = -90, highLimit = 0;  // degrees

    float angle() const;  // now
};

}  // namespace engine
