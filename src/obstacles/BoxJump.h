// A prop that jumps along a repeating 5 s arc: one second from the world's origin to 30 units
// ahead, 5 units high at the middle, then four seconds sinking away out of sight below the end
// point, and again from the origin.
#pragma once

#include "engine/Component.h"

class BoxJump : public engine::Behaviour {
public:
    void update() override;

protected:
    float Animation = 0;  // the running parameter of the flight, in [0, 5)
};
