// RagdollperAll: on a limb of a knock-down figure, the way back from the limb a ball touched
// to its figure's RagdollHelper (and on to whatever else sits on the figure's root).
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "obstacles/RagdollHelper.h"

class RagdollperAll : public engine::Behaviour {
public:
    engine::Ref<RagdollHelper> _rag;

protected:
    bool hasFrameHooks() const override { return false; }
};
