#include "shot/ForceToBall.h"

#include "engine/Audio.h"
#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "match/Competitor.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "obstacles/ForceRagdoll.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/PyramidPerson.h"
#include "obstacles/RagdollperAll.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/SmoothFollow.h"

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
    if (const auto* sphere = getComponent<engine::SphereCollider>()) restRadius_ = sphere->radius();
}

std::optional<int> ForceToBall::owner() const {
    return Competitor::kPlayer;
}

int ForceToBall::bonusOwner() const {
    return Competitor::kPlayer;
}

void ForceToBall::update() {
    if (IsFevarBarFull && _effect) _effect->transform().setPosition(transform().position());
}

void ForceToBall::fixedUpdate() {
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
    istouch = true;
    // A fever ball that has not scored by the end of its flight has missed, even where no miss
    // collider caught it (short, or after taking an obstacle away): the run starts again, as
    // after its goal, or every later ball would be a fever ball too.
    if (ScoreManager* sm = ScoreManager::_instance.get(); sm && IsFevarBarFull && !isGoal) sm->BreakStreak();
    EndFever();
    Push(kHandOverImpulse);
    if (engine::Rigidbody* body = Body()) {
        body->drag = kHandOverDrag;
        body->angularDrag = kHandOverDrag;
        body->setUseGravity(true);
    }
    if (ScoreManager* sm = ScoreManager::_instance.get(); sm && sm->isSlowMotion) {
        if (sm->_mainCam)
            if (auto* follow = sm->_mainCam->getComponent<SmoothFollow>()) follow->setEnabled(false);
        sm->isSlowMotion = false;
    }
    if (GameManager* gm = GameManager::_instance.get()) gm->GeneratreBall();
}

void ForceToBall::BallForceWhenhitPlayer() {
    istouch = true;
    isGoal = true;
    EndFever();
    if (engine::Rigidbody* body = Body()) {
        body->setUseGravity(true);
        Push(kKeeperBounceImpulse);
        body->drag = kKeeperBounceDrag;
    }
    if (GameManager* gm = GameManager::_instance.get()) gm->GeneratreBall();
}

void ForceToBall::EndFever() {
    if (IsFevarBarFull) engine::destroy(_effect);
}

void ForceToBall::HitObstacleFigure(engine::GameObject& limb) {
    if (isballgettouched) return;
    ScoreManager* sm = ScoreManager::_instance.get();
    engine::GameObject& figure = limb.transform().root().gameObject();
    auto* obstacle = figure.getComponent<MoveObstacle>();
    isballgettouched = true;
    const auto* helper = figure.getComponent<RagdollHelper>();
    const bool standing = !helper || !helper->ragdolled();
    if (IsFevarBarFull || standing) countKnockDown(KnockDown::Obstacle);
    if (IsFevarBarFull) {
        if (sm) sm->isRagDollTouch = true;
        if (sm) sm->GenerateObstacle();
        engine::destroy(&figure);
        if (obstacle) SpawnFunny(obstacle->_ragdoll, transform().position(), transform().rotation());
        return;
    }
    if (obstacle) obstacle->RagDollHit();
    if (sm) {
        sm->BreakStreak();
        sm->IsObjectGenerate = true;
    }
    engine::Haptics::impulse(engine::HapticStrength::Heavy);
    ProcessBall();
}

void ForceToBall::HitPyramidFigure(engine::GameObject& limb) {
    if (isballgettouched) return;
    const auto* link = limb.getComponent<RagdollperAll>();
    RagdollHelper* helper = link ? link->_rag.get() : nullptr;
    auto* top = helper ? helper->gameObject().getComponent<PyramidPerson>() : nullptr;
    ScoreManager* sm = ScoreManager::_instance.get();
    if (helper && !helper->ragdolled()) countKnockDown(KnockDown::Pyramid);
    if (IsFevarBarFull) {
        engine::Haptics::impulse(engine::HapticStrength::Medium);
        isballgettouched = true;
        if (sm) sm->isRagDollTouch = true;
        engine::Haptics::impulse(engine::HapticStrength::Medium);
        if (top) {
            top->Disamble();
            SpawnFunny(top->_ragdoll, transform().position(), transform().rotation());
        }
        if (helper) helper->gameObject().setActive(false);
        return;
    }
    isballgettouched = true;
    engine::Haptics::impulse(engine::HapticStrength::Medium);
    if (top) top->Disamble();
    if (_parabola) _parabola->setEnabled(false);
    // Stopped dead by the heap, the shot is a miss like one stopped by an obstacle: the goal
    // streak ends (the ball lies in front of the goal, where no miss collider can be).
    if (sm) sm->BreakStreak();
    engine::Haptics::impulse(engine::HapticStrength::Medium);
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
    _effect->transform().setParent(nullptr, true);
}

void ForceToBall::IsGoal() {
    const ScoreManager* sm = ScoreManager::_instance.get();
    const bool bonus = sm && sm->isRagDollTouch;
    if (_ScorePreab) {
        engine::GameObject* score = engine::instantiate(_ScorePreab, transform().position(), transform().rotation());
        engine::Transform& scoreTransform = score->transform();
        if (scoreTransform.childCount() > 0)
            if (auto* text = scoreTransform.child(0)->gameObject().getComponent<engine::TextMesh>()) {
                text->color = engine::Color::white();
                text->setText(bonus ? "+2" : "+1");
            }
    }
    if (GameManager* gm = GameManager::_instance.get()) gm->SetParticalOn(bonus);
}
