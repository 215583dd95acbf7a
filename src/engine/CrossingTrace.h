// A plane that the trace watches: `cross "<object>" <x> <y>` each time the centre of an active
// object carrying `tag` passes through it along its facing (the object's forward axis), with
// the world x and y of the point where it passed. The goal line carries one for the balls,
// so a run can tell where each shot crossed the line, in the mouth or wide of it.
//
// It watches only while the trace is on; the crossing point is taken on the straight line
// between the object's centre at the end of the last frame and at the end of this one.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>
#include <unordered_map>

namespace engine {

class GameObject;

class CrossingTrace final : public Behaviour {
public:
    std::string tag = "Ball";

    void lateUpdate() override;

private:
    struct Watched {
        Ref<GameObject> object;
        Vec3 at{0};      // the centre at the last look
        float side = 0;  // its signed distance from the plane then
        bool seen = false;
    };
    Watched& watch(GameObject& o);
    std::unordered_map<const GameObject*, Watched> watched_;
};

}  // namespace engine
