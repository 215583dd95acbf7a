/*
 * Drives the demo figures with independent behaviours, one per kind of motion. Each begins in
 * start(), which either prepares the per-frame update or launches a routine that loops on timed
 * waits. They steer the animation through Animator parameters, and its events come back through
 * onAnimationEvent, which returns true only for the names it handles. Except for the ball thrower,
 * they use the Animator unchecked, so it must sit on the same object; FigureWalkBack needs a
 * RagdollHelper there too.
 */
#include "scenes/FiguresDemo.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "obstacles/RagdollHelper.h"
#include "scenes/Figures.h"

#include <cmath>

namespace scenes {

// ---- FigureCircleWalker ----

void FigureCircleWalker::start() {
    animator_ = gameObject().getComponent<engine::Animator>();
    animator_->setBool("Moving", true);
    animator_->setFloat("Forward", 1);
    animator_->setFloat("Turn", 0.4f);
}

void FigureCircleWalker::update() {
    // Dividing by the radius turns ground speed into radians per second: speed 2 on radius 4 gives
    // 0.5. The radius must not be zero. The position is recomputed from the angle, so no drift
    // builds up.
    angle_ += speed / radius * engine::Time::deltaTime();
    const engine::Vec3 offset(std::cos(angle_), 0, std::sin(angle_));
    transform().setPosition(centre + offset * radius);
    // Facing along the circle.
    const engine::Vec3 tangent(-std::sin(angle_), 0, std::cos(angle_));
    transform().setRotation(engine::lookRotation(tangent, engine::Vec3(0, 1, 0)));
}

bool FigureCircleWalker::onAnimationEvent(std::string_view operation) {
    if (operation != "Step") return false;
    ++steps;
    return true;
}

// ---- FigureStroller ----

void FigureStroller::start() {
    animator_ = gameObject().getComponent<engine::Animator>();
    startRoutine(IStroll());
}

// The routine only flips walking_ and the animation; update() does the moving. The half turn after
// each stand sends the next leg back the way it came.
engine::Routine FigureStroller::IStroll() {
    while (true) {
        walking_ = true;
        animator_->setBool("Moving", true);
        co_await engine::wait(walkTime);
        walking_ = false;
        animator_->setBool("Moving", false);
        co_await engine::wait(standTime);
        transform().rotate(engine::Vec3(0, 180, 0));
    }
}

void FigureStroller::update() {
    if (walking_) transform().setPosition(transform().position() + transform().forward() * (speed * engine::Time::deltaTime()));
}

bool FigureStroller::onAnimationEvent(std::string_view operation) {
    if (operation != "Step") return false;
    ++steps;
    return true;
}

// ---- FigureKickLoop ----

void FigureKickLoop::start() { startRoutine(IKick()); }

engine::Routine FigureKickLoop::IKick() {
    auto* animator = gameObject().getComponent<engine::Animator>();
    while (true) {
        co_await engine::wait(interval);
        animator->setBool("Kick", true);
        ++kicks;
        co_await engine::wait(0.15f);
        // Kick has to drop again so that the next round can raise it afresh; a full cycle lasts
        // interval + 0.15 seconds.
        animator->setBool("Kick", false);
    }
}

// ---- FigureDiveLoop ----

void FigureDiveLoop::start() { startRoutine(IDive()); }

engine::Routine FigureDiveLoop::IDive() {
    auto* animator = gameObject().getComponent<engine::Animator>();
    while (true) {
        co_await engine::wait(interval);
        if (animator->getBool("Jump")) continue;  // still down from the last dive
        animator->setBool("Jump", true);
        // Four dives cover every pairing of the two values: (1, 0), (1, 1), (0, 0), (0, 1), then
        // the cycle repeats. A round skipped above does not advance it.
        animator->setFloat("JumpValueX", static_cast<float>((dives / 2) % 2 == 0));
        animator->setFloat("JumpValueY", static_cast<float>(dives % 2));
        ++dives;
    }
}

// The event ends the dive: IGetUp clears Jump half a second later, and until then IDive skips its
// rounds.
bool FigureDiveLoop::onAnimationEvent(std::string_view operation) {
    if (operation != "GoForBallFalse") return false;
    ++landings;
    startRoutine(IGetUp());
    return true;
}

engine::Routine FigureDiveLoop::IGetUp() {
    co_await engine::wait(0.5f);
    gameObject().getComponent<engine::Animator>()->setBool("Jump", false);
}

// ---- FigureLimpLoop ----

void FigureLimpLoop::start() {
    standAt_ = transform().position();
    standFacing_ = transform().rotation();
    startRoutine(ISwitch());
}

engine::Routine FigureLimpLoop::ISwitch() {
    while (true) {
        co_await engine::wait(interval);
        setLimp(!limp_);
    }
}

void FigureLimpLoop::setLimp(bool limp) {
    limp_ = limp;
    ++switches;
    auto* animator = gameObject().getComponent<engine::Animator>();
    if (limp) {
        animator->setEnabled(false);
        setFigureKinematic(gameObject(), false);
        return;
    }
    // The plain switch back: standing where it stood, every bone at rest, the animation on.
    setFigureKinematic(gameObject(), true);
    transform().setPosition(standAt_);
    transform().setRotation(standFacing_);
    // Going kinematic restored only the bone offsets below the hips; this also resets the hips and
    // every rotation. The Animator comes back last, so it starts from the rest pose.
    restFigurePose(*animator);
    animator->setEnabled(true);
}

}  // namespace scenes

namespace scenes {

// ---- FigureBallThrower ----

void FigureBallThrower::start() { startRoutine(IThrow()); }

engine::Routine FigureBallThrower::IThrow() {
    while (!spots.empty()) {
        co_await engine::wait(interval);
        if (last_) engine::destroy(last_.get());
        // Throws cycle through the spots: with three, the indices run 0, 1, 2, 0. An empty list
        // ends the routine before its first wait.
        const engine::Vec3 from = spots[static_cast<size_t>(thrown) % spots.size()];
        last_ = engine::instantiate(ball, from, engine::Quat(1, 0, 0, 0));
        ++thrown;
    }
}

}  // namespace scenes

namespace scenes {

// ---- FigureWalkBack ----

void FigureWalkBack::start() {
    animator_ = gameObject().getComponent<engine::Animator>();
    helper_ = gameObject().getComponent<RagdollHelper>();
    home_ = transform().position();
    homeFacing_ = transform().rotation();
    animator_->setFloat("Forward", 1);
}

void FigureWalkBack::update() {
    if (helper_->ragdolled()) {
        walking_ = false;
        return;
    }
    engine::Vec3 toHome = home_ - transform().position();
    // Only the ground distance counts, and the figure keeps its current height while walking.
    toHome.y = 0;
    const float step = speed * engine::Time::deltaTime();
    // The threshold also keeps normalize() below from getting a zero vector.
    const bool away = glm::length(toHome) > 0.05f;
    if (away) {
        transform().setRotation(glm::slerp(transform().rotation(), engine::lookRotation(glm::normalize(toHome)), 0.15f));
        transform().setPosition(transform().position() + glm::normalize(toHome) * std::min(step, glm::length(toHome)));
    } else {
        // Once home, the figure keeps easing towards its old facing on every update instead of
        // snapping to it.
        transform().setRotation(glm::slerp(transform().rotation(), homeFacing_, 0.1f));
    }
    if (away != walking_) animator_->setBool("Moving", away);
    walking_ = away;
}

}  // namespace scenes
