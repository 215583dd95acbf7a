// RagdollperAll: on a limb of a knock-down figure, the way back from the limb a ball touched
// to its figure's RagdollHelper (and on to whatever else sits on the figure's root).
//
// It is also that limb's hit rule (FigureHits.h): a ball on a pyramid figure's limb
// ("PyramindPerson") brings the pyramid down; on a walking obstacle's limb ("Target") without
// a TargetHit of its own (a scene's own figure) it knocks the obstacle over.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "obstacles/RagdollHelper.h"

class RagdollperAll : public engine::Behaviour {
public:
    engine::Ref<RagdollHelper> _rag;

    void onCollisionEnter(const engine::Collision& collision) override;
};
