#include "engine/RenderPose.h"

#include "engine/Object.h"
#include "engine/Transform.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace engine::RenderPose {
namespace {

struct Stepped {
    Ref<Transform> transform;
    Vec3 before{0}, after{0};
    Quat beforeRotation{1, 0, 0, 0}, afterRotation{1, 0, 0, 0};
    uint64_t version = 0;  // the transform's version right after the write
    uint64_t step = 0;
};

struct State {
    bool enabled = false;
    uint64_t step = 0;
    std::unordered_map<const Transform*, Stepped> stepped;
    // This frame's corrections: the blended pose times the inverse of the stepped one.
    std::unordered_map<const Transform*, Mat4> correction;
    std::vector<const Transform*> stale;
};

State& state() {
    static State s;
    return s;
}

Mat4 poseMatrix(const Vec3& position, const Quat& rotation) {
    return glm::translate(Mat4(1), position) * glm::mat4_cast(rotation);
}

}  // namespace

void setEnabled(bool on) {
    state().enabled = on;
    if (!on) clear();
}

bool enabled() { return state().enabled; }

void beginStep() {
    if (state().enabled) ++state().step;
}

void placeStepped(Transform& t, const Vec3& position, const Quat& rotation) {
    State& s = state();
    if (!s.enabled) {
        t.setPositionAndRotation(position, rotation);
        return;
    }
    Stepped& e = s.stepped[&t];
    // The pose drawn before is this body's last stepped one, when the step before this one
    // wrote it and nothing moved it since; otherwise the blend starts afresh from here.
    const bool continues = e.transform.get() == &t && e.step + 1 == s.step && t.version() == e.version;
    t.setPositionAndRotation(position, rotation);
    e.transform = &t;
    const Vec3 lastAfter = e.after;
    const Quat lastAfterRotation = e.afterRotation;
    t.worldPose(e.after, e.afterRotation);
    e.before = continues ? lastAfter : e.after;
    e.beforeRotation = continues ? lastAfterRotation : e.afterRotation;
    e.version = t.version();
    e.step = s.step;
}

void endFrame(float blend) {
    State& s = state();
    s.correction.clear();
    if (!s.enabled) return;
    blend = std::clamp(blend, 0.0f, 1.0f);
    s.stale.clear();
    for (const auto& [key, e] : s.stepped) {
        const Transform* t = e.transform.get();
        // Only the last step's bodies, untouched since: a pose from an earlier step, or one
        // that game code replaced, is drawn as it stands.
        if (!t || e.step != s.step || t->version() != e.version) {
            s.stale.push_back(key);
            continue;
        }
        const Vec3 at = glm::mix(e.before, e.after, blend);
        const Quat turned = glm::slerp(e.beforeRotation, e.afterRotation, blend);
        s.correction[key] = poseMatrix(at, turned) * glm::inverse(poseMatrix(e.after, e.afterRotation));
    }
    for (const Transform* key : s.stale) s.stepped.erase(key);
}

Mat4 matrix(const Transform& t) {
    const State& s = state();
    if (s.correction.empty()) return t.localToWorldMatrix();
    for (const Transform* p = &t; p; p = p->parent())
        if (const auto it = s.correction.find(p); it != s.correction.end()) return it->second * t.localToWorldMatrix();
    return t.localToWorldMatrix();
}

void clear() {
    State& s = state();
    s.stepped.clear();
    s.correction.clear();
}

}  // namespace engine::RenderPose
