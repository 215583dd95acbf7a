/*
 * Moves an obstacle figure along its path and brings it back after a hit. At the start it caches
 * the components and measures the path; each physics step then moves the figure by its PlayerName
 * for as long as ismove holds. RagDollHit clears ismove and BackTonormal may set it again, so that
 * flag hands the figure from the walk to the ragdoll and back.
 */
#include "obstacles/MoveObstacle.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <algorithm>

namespace {

constexpr float kBlinkStep = 0.1f;
constexpr float kGetUpAfter = 2;
constexpr float kWalkOnCheckAfter = 2;
// The glide's fraction of the remaining gap grows by this much per second of the leg, over
// the leg's length.
constexpr float kGlideRate = 0.01f;

}  // namespace

void MoveObstacle::start() {
    _ragHelper = gameObject().getComponent<RagdollHelper>();
    _rbody = gameObject().getComponent<engine::Rigidbody>();
    anim_ = gameObject().getComponent<engine::Animator>();
    if (_rbody) _rbody->setKinematic(true);
    if (!isPyramid) startRoutine(WaitForit());
    // The path has to be set before this runs, with both ends: journeylenght is measured only
    // here, and while it is 0 Glide makes no headway.
    if (StartingPoint) {
        startTime = static_cast<float>(engine::Time::time());
        legSteps_ = 0;
        journeylenght = engine::distance(StartingPoint->position(), EndingPoint->position());
    }
}

void MoveObstacle::SetBlinkVisible(bool visible) {
    engine::Transform& root = transform();
    if (root.childCount() < 2) return;
    engine::GameObject& body = root.child(1)->gameObject();
    if (auto* figure = body.getComponent<engine::FigureRenderer>()) figure->setEnabled(visible);
    if (auto* mesh = body.getComponent<engine::MeshRenderer>()) mesh->setEnabled(visible);
}

engine::Routine MoveObstacle::WaitForit() {
    // Dark from 0 to 0.1 s, 0.2 to 0.3 s and 0.4 to 0.5 s; the last pass skips its lit wait, so
    // the body is released as the figure reappears for good.
    for (int dark = 0; dark < 3; ++dark) {
        SetBlinkVisible(false);
        co_await engine::wait(kBlinkStep);
        SetBlinkVisible(true);
        if (dark < 2) co_await engine::wait(kBlinkStep);
    }
    if (_rbody) _rbody->setKinematic(false);
}

void MoveObstacle::fixedUpdate() {
    const bool walking = !isPyramid && ismove && (PlayerName == "F5" || PlayerName == "F4" || PlayerName == "6");
    if (anim_) {
        anim_->setBool("Moving", walking);
        anim_->setFloat("Forward", walking ? 1.0f : 0.0f);
    }
    if (!walking) return;
    if (PlayerName == "F5")
        Glide();
    else if (PlayerName == "F4")
        Slide(-kSlideSpeed);
    else if (PlayerName == "6")
        Slide(kSlideSpeed);
}

void MoveObstacle::Glide() {
    if (!StartingPoint || !EndingPoint) return;
    engine::Transform& t = transform();
    const engine::Vec3 end = EndingPoint->position();
    // The leg's time is counted in physics steps, so a glide is the same at any point of the
    // game clock (a float clock far into a run would round it differently).
    ++legSteps_;
    float progress = 0;
    if (engine::distance(t.position(), end) < kRestartDistance) {
        startTime = static_cast<float>(engine::Time::time());
        legSteps_ = 0;
        engine::Physics::teleport(t, StartingPoint->position());
    } else if (journeylenght > 0) {
        // The fraction applies to the gap left at each step: on a path 10 units long, one second
        // into the leg, it is 1 * 0.01 / 10 = 0.001. Steps spent knocked down are not counted, as
        // Glide does not run then.
        const float sinceLegBegan = static_cast<float>(legSteps_) * engine::Time::fixedDeltaTime();
        progress = sinceLegBegan * kGlideRate / journeylenght;
    }
    t.setPosition(engine::lerp(t.position(), end, std::clamp(progress, 0.0f, 1.0f)));
}

void MoveObstacle::Slide(float k) {
    if (!StartingPoint || !EndingPoint) return;
    engine::Transform& t = transform();
    if (engine::distance(t.position(), EndingPoint->position()) < kRestartDistance)
        engine::Physics::teleport(t, StartingPoint->position());
    // EndingPoint only triggers the restart; the direction comes from the figure's own rotation,
    // so its right axis has to run along the path.
    const engine::Vec3 local = engine::Vec3(1, 0, 0) * (engine::Time::fixedDeltaTime() * k);
    t.translate(local, engine::Space::Self);
}

void MoveObstacle::RagDollHit() {
    if (_ragHelper) _ragHelper->setRagdolled(true);
    ismove = false;
    startRoutine(BackTonormal());
}

engine::Routine MoveObstacle::BackTonormal() {
    co_await engine::wait(kGetUpAfter);
    ishitted = false;
    if (_ragHelper) _ragHelper->BackToNormal();
    co_await engine::wait(kWalkOnCheckAfter);
    // Below stored level 6 the helper waits 1.5 s after being asked at 2 s, so the get-up begins
    // about 3.5 s after the hit and this test comes 0.5 s into it. A figure without a helper skips
    // the test and walks on.
    if (_ragHelper && _ragHelper->currentState() == RagdollHelper::RagdollState::animated) co_return;
    ApplyRecoveryRotation();
    ismove = true;
}

void MoveObstacle::ApplyRecoveryRotation() {
    engine::Transform& t = transform();
    if (PlayerName == "F5" || PlayerName == "F4") {
        if (StartingPoint) t.setRotation(StartingPoint->rotation());
    } else if (PlayerName == "F0" || PlayerName == "F1") {
        t.setLocalRotation(engine::euler(engine::Vec3(0, 180, 0)));
    }
}
