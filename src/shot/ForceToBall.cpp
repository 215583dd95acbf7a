/*
 * Takes the player's ball from the end of its flight to rest. A hand-over, a keeper bounce or a
 * goal sets istouch, isGoal or both and reports to MatchRules when there is one; fixedUpdate then
 * waits for a released ball to slow down. With isGoal set and the "DrawSurface" below it freezes,
 * otherwise it settles once as a body. The fever effect follows by position until EndFever.
 */
#include "shot/ForceToBall.h"

#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "shot/ParabolaController_Demo.h"

#include <optional>

namespace {

constexpr float kHandOverImpulse = 10;
constexpr float kHandOverDrag = 2;
constexpr float kKeeperBounceImpulse = -15;
constexpr float kKeeperBounceDrag = 1;
// A handed-over ball slower than this, with ground right under it, has come to rest.
constexpr float kRestSpeed = 0.15f;
constexpr float kGroundReach = 0.05f;
}  // namespace

void ForceToBall::start() {
    BallBehaviour::start();
    // Must be read before the flight widens the collider to 0.45, or the ball would later settle
    // and freeze at that size.
    if (const auto* sphere = getComponent<engine::SphereCollider>()) restRadius_ = sphere->radius();
}

void ForceToBall::update() {
    if (IsFevarBarFull && _effect) _effect->transform().setPosition(transform().position());
}

void ForceToBall::fixedUpdate() {
    // Until istouch is set the ball is waiting or flying, and a low body speed does not mean rest.
    // The speed is compared squared: 0.15 becomes 0.0225.
    if (!istouch || settled_ || !_rbody || engine::sqrMagnitude(_rbody->velocity()) > kRestSpeed * kRestSpeed) return;
    const auto ground = GroundBelow();
    if (!ground) return;
    if (isGoal && ground->collider->gameObject().compareTag("DrawSurface")) {
        Freeze();
        return;
    }
    // A missed ball stays in play as a body, at the size it is drawn.
    settled_ = true;
    if (auto* sphere = getComponent<engine::SphereCollider>(); sphere && restRadius_ > 0) sphere->setRadius(restRadius_);
}

// The reach follows the current radius, so a ball with the flight radius of 0.45 looks 0.5 down.
// Without a sphere collider no ground is found, and fixedUpdate neither settles nor freezes the
// ball.
std::optional<engine::RaycastHit> ForceToBall::GroundBelow() const {
    const auto* sphere = getComponent<engine::SphereCollider>();
    if (!sphere) return std::nullopt;
    const engine::Ray down{transform().position(), engine::Vec3(0, -1, 0)};
    for (const engine::RaycastHit& hit : engine::Physics::raycastAll(down, sphere->radius() + kGroundReach)) {
        if (!hit.collider || hit.collider->isTrigger() || hit.collider->gameObject().compareTag("Ball")) continue;
        return hit;
    }
    return std::nullopt;
}

void ForceToBall::BallForce() {
    // Marks the hand-over as done: the flight's onDisable pushes only a ball that lacks this flag.
    istouch = true;
    EndFever();
    Push(kHandOverImpulse);
    if (engine::Rigidbody* body = Body()) {
        body->drag = kHandOverDrag;
        body->angularDrag = kHandOverDrag;
        body->setUseGravity(true);
    }
    if (MatchRules* rules = MatchRules::current()) {
        rules->EndSlowMotion();
        rules->NextPlayerBall();
    }
}

void ForceToBall::BallForceWhenhitPlayer() {
    istouch = true;
    // No goal is counted here; the flag makes a bounced ball freeze on the "DrawSurface" like a
    // scored one.
    isGoal = true;
    EndFever();
    if (engine::Rigidbody* body = Body()) {
        body->setUseGravity(true);
        Push(kKeeperBounceImpulse);
        body->drag = kKeeperBounceDrag;
    }
    if (MatchRules* rules = MatchRules::current()) rules->NextPlayerBall();
}

bool ForceToBall::ScoreGoal() {
    MatchRules* rules = MatchRules::current();
    if (rules) rules->PlayGoalCue();
    isGoal = true;
    IsGoal();
    DropIntoNet();
    // Read here and in IsGoal before CountGoal, which spends the bonus; counting first would show
    // "+1" for a 2-point goal.
    const bool twoPoints = rules && rules->HasBonus(MatchRules::kPlayer);
    Impulse(twoPoints ? engine::HapticStrength::Medium : engine::HapticStrength::Light);
    if (rules) rules->EndSlowMotion();
    CountGoal();
    return true;
}

// A pushless ball (its flight had already ended) is knocked back off the gloves.
void ForceToBall::Saved() {
    BallBehaviour::Saved();
    if (!istouch) BallForceWhenhitPlayer();
}

void ForceToBall::EndFever() {
    // IsFevarBarFull stays set, so Fever() remains true after the flames are gone.
    if (IsFevarBarFull) engine::destroy(_effect);
}

void ForceToBall::Freeze() {
    engine::GameObject& ball = gameObject();
    // Laid on the surface under it at the size it is drawn: the wider flight collider would
    // leave it hanging over the grass.
    if (const auto ground = GroundBelow(); ground && restRadius_ > 0)
        transform().setPosition(ground->point + engine::Vec3(0, restRadius_, 0));
    EndFever();
    LieAsScenery();
    if (auto* sound = ball.getComponent<engine::AudioSource>()) engine::destroy(sound);
    engine::destroy(this);
}

void ForceToBall::FeverBarUpdate() {
    if (!IsFevarBarFull) {
        engine::destroy(_effect);
        return;
    }
    if (!_effect) return;
    _effect->setActive(true);
    // Once detached, the effect takes only the ball's position in update, so the ball's spin does
    // not turn the flames.
    _effect->transform().setParent(nullptr, true);
}

void ForceToBall::IsGoal() {
    MatchRules* rules = MatchRules::current();
    const bool bonus = rules && rules->HasBonus(MatchRules::kPlayer);
    if (_ScorePreab) {
        engine::GameObject* score = engine::instantiate(_ScorePreab, transform().position(), transform().rotation());
        engine::Transform& scoreTransform = score->transform();
        if (scoreTransform.childCount() > 0)
            if (auto* text = scoreTransform.child(0)->gameObject().getComponent<engine::TextMesh>()) {
                text->color = engine::Color::white();
                text->setText(bonus ? "+2" : "+1");
            }
    }
    if (rules) rules->GoalParticles(bonus);
}
