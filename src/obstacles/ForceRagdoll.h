// ForceRagdoll: on a freshly cloned limp figure, pushes it away on its first frame and, 2 s
// later, removes the pushed body and itself, leaving the figure where it fell.
//
// The push goes by the clone's name: "Funny" (0, 0, 2500) and "Funny1" (0, 0, 8000), both
// along the world's forward, the ragdoll that replaces a figure a full-fever shot went
// through; any other name 25000 back along the figure's own forward, the goalkeeper knocked
// over. It is a force over one physics step.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Physics.h"

namespace engine {
struct Template;
}

// The limp copy of a figure a full-fever shot went through, named "Funny1" for its push; none
// for an empty template.
void SpawnFunny(const engine::Template& ragdoll, const engine::Vec3& position, const engine::Quat& rotation);

class ForceRagdoll final : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> _rbody;

    void start() override;

private:
    engine::Routine IRemoveLater();
};
