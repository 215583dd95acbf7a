/*
 * Measures how far each tagged object found lies from the plane through this object's pose, and
 * traces a change from negative to non-negative since the previous look.
 */
#include "engine/CrossingTrace.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/Transform.h"

namespace engine {

CrossingTrace::Watched& CrossingTrace::watch(GameObject& o) {
    Watched& w = watched_[&o];
    // A new object, or a new one where a destroyed one was: seen for the first time.
    if (w.object != &o) w = Watched{&o};
    return w;
}

void CrossingTrace::lateUpdate() {
    if (!Trace::enabled()) return;
    Vec3 origin;
    Quat facing;
    transform().worldPose(origin, facing);
    const Vec3 normal = facing * Vec3(0, 0, 1);
    for (GameObject* o : gameObject().scene().findWithTag(tag)) {
        Watched& w = watch(*o);
        const Vec3 at = o->transform().position();
        const float side = glm::dot(at - origin, normal);
        if (w.seen && w.side < 0 && side >= 0) {
            // The factor is the share of the path walked when the distance reaches zero: from -1
            // to 3 it is 1 / 4.
            const Vec3 crossing = w.at + (at - w.at) * (-w.side / (side - w.side));
            Trace::cross(o->name, crossing.x, crossing.y);
        }
        w.at = at;
        w.side = side;
        w.seen = true;
    }
}

}  // namespace engine
