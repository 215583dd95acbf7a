// PyramidPerson: on the top figure of a pyramid of stacked figures. A ball that touches any
// pyramid figure (its limbs are tagged "PyramindPerson" and lead back to the figure through
// RagdollperAll) calls Disamble, which brings this figure and every figure holding it up down
// as ragdolls. Pyramid figures never get up again: each one that lies still (3 s after the hit
// at the latest) stays where it lies as kinematic scenery, so it no longer costs the solver
// every step.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "obstacles/RagdollHelper.h"

#include <vector>

class PyramidPerson final : public engine::Behaviour {
public:
    bool ispyramind = true;
    engine::Ref<RagdollHelper> _ragHelper;
    std::vector<engine::Ref<engine::GameObject>> SupportedActores;
    engine::Template _ragdoll;

    void Disamble();

private:
    engine::Routine SettleHeap();
    bool settling_ = false;
};
