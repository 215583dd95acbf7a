// TipOver: a knocked-over figure that falls as one body, the goalkeeper's and a target
// figure's limp copies. `addTipOver` gives the copy's root its body (mass, drag, no continuous
// collision) and an upright capsule around the figure, and the TipOver behaviour.
//
// On its first frame the behaviour tips the body over backwards (an angular impulse of `turn`
// about the figure's right). From `landSeconds` on it lies still (kinematic); at `clearSeconds`
// its collider and body leave the physics; with `goneSeconds` above `clearSeconds` the whole
// copy is removed then, otherwise it lies there as scenery.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Routine.h"

namespace scenes {

class TipOver : public engine::Behaviour {
public:
    float turn = 0;
    float landSeconds = 1;
    float clearSeconds = 2;
    float goneSeconds = 0;  // 0: the copy stays

    void start() override;

private:
    engine::Routine Fall();
};

struct TipOverSpec {
    float mass;
    float drag;
    float radius;   // of the capsule, 1.85 m tall
    float centreY;  // of the capsule, above the root
    float turn;
    float landSeconds;
    float clearSeconds;
    float goneSeconds = 0;
};

// The body, its capsule and the TipOver behaviour on `root`; returns the body.
engine::Rigidbody& addTipOver(engine::GameObject& root, const TipOverSpec& spec);

}  // namespace scenes
