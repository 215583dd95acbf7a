// On each limb body of a StairDismount figure: a contact of this limb with anything outside
// its own figure at a relative speed above 4 scores round(speed) × 100 points (an exact half
// to the even neighbour) and shows them as a floating text 1 unit above the limb.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class StairDismount;

class RagdollPartScript : public engine::Behaviour {
public:
    engine::Ref<StairDismount> mainScript;  // the figure that owns this limb

    void onCollisionEnter(const engine::Collision& collision) override;

    // The points a contact at relative speed `speed` scores: 0 up to 4, else the speed
    // rounded half to even, times 100.
    static int pointsFor(float speed);

private:
    void showPoints(int points);
};
