/*
 * Flies a ball along a chain of parabolas through the active markers under ParabolaRoot, then
 * hands it to physics. onEnable builds the path and starts the clock; update advances the clock
 * and places the ball. Once the clock has reached the end the component disables itself, and
 * onDisable calls BallForce. Parabola2D solves a curve in a plane, Parabola3D lifts it off the
 * chord between two end markers, and ParabolaFly maps flight time to a piece of the chain.
 */
#include "shot/ParabolaController_Demo.h"

#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shot/ForceToBall.h"
#include "shot/MatchRules.h"
#include "shot/SmoothFollow.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr const char* kOddPointsMessage = "ParabolaRoot needs odd number of points";
// The flight clock runs at four times game time: a path of length 10 at speed 10 has a duration of
// 1 and is flown in about 0.25 s.
constexpr float kFlightClockRate = 4;
constexpr float kSlowMotionScale = 0.8f;
constexpr float kFlightBallRadius = 0.45f;
constexpr float kTooCloseHorizontal = 0.1f;

float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Active transforms below `t`, depth first in child order; an inactive one hides its subtree.
void CollectActiveDescendants(const engine::Transform& t, std::vector<engine::Ref<engine::Transform>>& out) {
    for (engine::Transform* child : t.children()) {
        const engine::GameObject& go = child->gameObject();
        if (!go.activeSelf() || go.isDestroying()) continue;
        out.emplace_back(child);
        CollectActiveDescendants(*child, out);
    }
}

}  // namespace

// ---- Parabola2D -------------------------------------------------------------------------

ParabolaController_Demo::Parabola2D::Parabola2D(Vec2 A, Vec2 B, Vec2 C) {
    auto denominator = [&] { return (C.x - B.x) * (A.x - B.x) * (A.x - C.x); };
    float D = denominator();
    if (D == 0) {
        A.x += 1e-5f;
        B.x += 2e-5f;
        C.x += 3e-5f;
        D = denominator();
    }
    a = ((A.y - B.y) * C.x + (C.y - A.y) * B.x + (B.y - C.y) * A.x) / D;
    b = -((A.y - B.y) * C.x * C.x + (C.y - A.y) * B.x * B.x + (B.y - C.y) * A.x * A.x) / D;
    c = -((B.x - C.x) * B.x * C.x * A.y + A.x * A.x * (C.y * B.x - B.y * C.x) +
          A.x * (B.y * C.x * C.x - C.y * B.x * B.x)) /
        D;
    // For (0,0), (1,1), (2,0) the divisor D is 2, which gives a = -1, b = 2, c = 0 and the vertex
    // (1,1).
    const float vertexX = -b / (2 * a);
    E = Vec2(vertexX, f(vertexX));
}

// ---- Parabola3D -------------------------------------------------------------------------

void ParabolaController_Demo::Parabola3D::Set(const Vec3& a, const Vec3& b, const Vec3& c) {
    A = a;
    B = b;
    C = c;
    // When both legs are nearly vertical, B's offset from the chord gives no usable upward
    // direction, so such a flight gets its own parabola.
    tooClose = HorizontalDistance(A, B) < kTooCloseHorizontal && HorizontalDistance(B, C) < kTooCloseHorizontal;
    // The two straight legs stand in for the arc's length and so set the duration: A (0,0,0), B
    // (0,3,4), C (0,0,8) give 5 + 5 = 10.
    Length = engine::distance(A, B) + engine::distance(B, C);
    if (!tooClose) {
        const engine::Ray chord{A, engine::normalizedOrZero(C - A)};
        // The parabola's x runs along the chord and its y towards B. For A (0,0,0), B (0,3,4), C
        // (0,0,8), Q is (0,0,4) and the curve passes (0,0), (4,3), (8,0).
        const Vec3 Q = ClosestPointInLine(chord, B);
        parabola2D = Parabola2D(Vec2(0, 0), Vec2(engine::distance(A, Q), engine::distance(B, Q)),
                                Vec2(engine::distance(A, C), 0));
        // A middle point on the chord has no lift direction: the flight is straight.
        const float offChord = engine::distance(Q, B);
        h = offChord > 0 ? (B - Q) / offChord * parabola2D.E.y : Vec3(0);
    } else {
        // A vertical flight over x in [0, 2]: from A's height through B's half way to C's.
        h = Vec3(0, 1, 0);
        parabola2D = Parabola2D(Vec2(0, 0), Vec2(1, B.y - (A.y + C.y) * 0.5f), Vec2(2, 0));
    }
}

// Progress is even along the chord, not along the arc, and the lift is added on top. For A
// (0,0,0), B (0,3,4), C (0,0,8), length 5 of 10 gives the base (0,0,4) and a lift of 3, which is
// B.
Vec3 ParabolaController_Demo::Parabola3D::GetPositionAtLength(float length) const {
    const float s = Length > 0 ? length / Length : 0;
    const Vec3 base = A * (1 - s) + C * s;
    const float x = tooClose ? s * 2 : s * engine::distance(C, A);
    Vec3 result = base + engine::normalizedOrZero(h) * parabola2D.f(x);
    if (tooClose) {
        result.x = A.x;
        result.z = A.z;
    }
    return result;
}

// ---- ParabolaFly ------------------------------------------------------------------------

ParabolaController_Demo::ParabolaFly::ParabolaFly(const engine::Transform& root) {
    CollectActiveDescendants(root, Points);
    // Names are the markers' indices ("0", "1", "2", ...); an ordinal compare orders them as
    // the culture-aware compare does for such names.
    std::stable_sort(Points.begin(), Points.end(), [](const auto& l, const auto& r) {
        return l->gameObject().name < r->gameObject().name;
    });
    // An odd count lets neighbouring parabolas share a marker: 3 points make one, 5 make two
    // joined at the third. No points at all fail here too, so a built path has a first point.
    if (Points.size() % 2 == 0) throw std::runtime_error(kOddPointsMessage);
    const size_t count = (Points.size() - 1) / 2;
    parabolas.resize(count);
    partDuration.assign(count, 0.0f);
}

void ParabolaController_Demo::ParabolaFly::RefreshTransforms(float speed) {
    if (Points.empty()) return;
    // If a marker has been destroyed, the parabolas and durations worked out last stay in use.
    if (std::any_of(Points.begin(), Points.end(), [](const auto& p) { return !p; })) return;
    const float s = speed > 0 ? speed : 1;
    completeDuration = 0;
    for (size_t j = 0; j < parabolas.size(); ++j) {
        if (!parabolas[j]) parabolas[j].emplace();
        parabolas[j]->Set(Points[2 * j]->position(), Points[2 * j + 1]->position(), Points[2 * j + 2]->position());
        partDuration[j] = parabolas[j]->Length / s;
        completeDuration += partDuration[j];
    }
}

// Spends the time piece by piece: with durations 1 and 2, time 1.5 is 0.5 into the second. The
// last piece takes whatever is left, so the index stays in range past the end.
ParabolaController_Demo::ParabolaFly::IndexAtTime ParabolaController_Demo::ParabolaFly::GetParabolaIndexAtTime(
    float time) const {
    IndexAtTime at{0, time};
    const int last = static_cast<int>(parabolas.size()) - 1;
    while (at.parabolaIndex < last && partDuration[static_cast<size_t>(at.parabolaIndex)] < at.timeInParabola) {
        at.timeInParabola -= partDuration[static_cast<size_t>(at.parabolaIndex)];
        ++at.parabolaIndex;
    }
    return at;
}

Vec3 ParabolaController_Demo::ParabolaFly::GetPositionAtTime(float time) const {
    // Before the first RefreshTransforms no parabola is filled in, and the first marker's position
    // is the answer.
    if (parabolas.empty() || !parabolas.front()) return Points.front() ? Points.front()->position() : Vec3(0);
    const IndexAtTime at = GetParabolaIndexAtTime(time);
    const Parabola3D& parabola = *parabolas[static_cast<size_t>(at.parabolaIndex)];
    const float duration = partDuration[static_cast<size_t>(at.parabolaIndex)];
    const float fraction = duration > 0 ? at.timeInParabola / duration : 0;
    return parabola.GetPositionAtLength(fraction * parabola.Length);
}

// ---- ParabolaController_Demo ------------------------------------------------------------

Vec3 ParabolaController_Demo::ClosestPointInLine(const engine::Ray& ray, const Vec3& point) {
    const Vec3 d = engine::normalizedOrZero(ray.direction);
    return ray.origin + d * glm::dot(d, point - ray.origin);
}

void ParabolaController_Demo::onEnable() {
    if (Aud_src) Aud_src->play();
    const BallBehaviour* ball = isAI ? _AIForce.get() : _force.get();
    if (ball) Speed = ball->BallSpeed;

    try {
        if (!ParabolaRoot) throw std::runtime_error(kOddPointsMessage);
        // Built aside and moved in whole, so a root that fails leaves the earlier path untouched.
        ParabolaFly fly(ParabolaRoot->transform());
        parabolaFly = std::move(fly);
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
        return;
    }
    if (!Autostart) return;

    animationTime = engine::kMaxFloat;
    RefreshTransforms(Speed);
    FollowParabola();

    if (_force) {
        engine::Haptics::impulse(engine::HapticStrength::Light);
        if (auto* sphere = getComponent<engine::SphereCollider>()) sphere->setRadius(kFlightBallRadius);
    }
}

void ParabolaController_Demo::RefreshTransforms(float speed) {
    if (parabolaFly) parabolaFly->RefreshTransforms(speed);
}

// Measures the path anew, so markers moved since it was built count, and puts the ball on the
// first one at once instead of at the next update.
void ParabolaController_Demo::FollowParabola() {
    if (!parabolaFly) return;
    RefreshTransforms(Speed);
    animationTime = 0;
    if (const auto& first = parabolaFly->Points.front()) transform().setPosition(first->position());
    Animation = true;
}

void ParabolaController_Demo::update() {
    StepFlight();
    // StepFlight may just have ended the flight and disabled the component; the camera must not be
    // set to follow after that.
    if (!isActiveAndEnabled()) return;
    FollowWithCamera();
}

void ParabolaController_Demo::StepFlight() {
    if (!Animation || !parabolaFly) return;
    const float complete = parabolaFly->completeDuration;
    if (animationTime < complete) {
        animationTime += engine::Time::deltaTime() * kFlightClockRate;
        transform().setPosition(parabolaFly->GetPositionAtTime(animationTime));
    } else if (animationTime > complete || (animationTime == complete && complete > 0)) {
        // A clock landing exactly on the end has arrived too; waiting for it to pass the end
        // would hold the ball in the air for ever, since the clock no longer advances.
        animationTime = engine::kMaxFloat;
        Animation = false;
        setEnabled(false);
    }
}

void ParabolaController_Demo::FollowWithCamera() {
    const MatchRules* rules = MatchRules::current();
    if (!rules || !rules->SlowMotion() || gameObject().name != "Playerball") return;
    const engine::Camera* camera = gameObject().scene().mainCamera();
    if (!camera) return;
    auto* follow = camera->getComponent<SmoothFollow>();
    if (!follow) return;
    follow->target = &transform();
    follow->setEnabled(true);
    engine::Time::setTimeScale(kSlowMotionScale);
}

void ParabolaController_Demo::onDisable() {
    // Switching the component off for whatever reason releases the ball here. The istouch check
    // prevents a second push when a keeper bounce has already released it.
    if (BallBehaviour* ball = getComponent<BallBehaviour>(); ball && !ball->istouch) ball->BallForce();
}
