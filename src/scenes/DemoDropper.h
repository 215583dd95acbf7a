// Drops a new body from its template every `interval` seconds of game time, up to `count`
// bodies, at a point that walks sideways along the line from `from` to `to`.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace scenes {

class DemoDropper : public engine::Behaviour {
public:
    engine::Template body;
    float interval = 0.5f;
    int count = 8;
    engine::Vec3 from{-2, 6, 0};
    engine::Vec3 to{2, 6, 0};

    void start() override;
    int dropped() const { return dropped_; }

private:
    engine::Routine IDrop();
    int dropped_ = 0;
};

}  // namespace scenes
