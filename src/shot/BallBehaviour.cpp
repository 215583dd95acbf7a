/*
 * Sorts a ball's contacts by tag and passes them to the hooks of its kind. Those hooks can draw on
 * the shared steps here: counting a knock-down, ending the flight, pushing the body and turning
 * the ball into scenery. The flight and body are looked up in start, and ProcessBall and Push skip
 * whichever is missing.
 */
#include "shot/BallBehaviour.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "match/ScoreManager.h"
#include "shot/DontGoThroughThings.h"
#include "shot/ParabolaController_Demo.h"
#include "targets/TargetHit.h"

void BallBehaviour::start() {
    _parabola = getComponent<ParabolaController_Demo>();
    _rbody = getComponent<engine::Rigidbody>();
    istouch = false;
    isGoal = false;
}

void BallBehaviour::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    if (other->compareTag("Target")) {
        // An obstacle's hit collider decides for itself what the ball does to it.
        if (!other->getComponent<TargetHit>()) HitObstacleFigure(*other);
    } else if (other->compareTag("PyramindPerson")) {
        HitPyramidFigure(*other);
    } else if (other->compareTag("DrawSurface") && isGoal) {
        // While the ball can still score, touching the pitch has no effect here.
        LandAfterGoal();
    }
}

void BallBehaviour::countKnockDown(KnockDown kind) const {
    ScoreManager* sm = ScoreManager::_instance.get();
    const auto who = owner();
    if (!sm || !who) return;
    // The cast checks nothing: owner() must give a valid index into competitors.
    Competitor& c = sm->competitors[static_cast<size_t>(*who)];
    switch (kind) {
        case KnockDown::Obstacle: ++c.obstacleKnockDowns; break;
        case KnockDown::Pyramid: ++c.pyramidKnockDowns; break;
        case KnockDown::Target: ++c.targetKnockDowns; break;
    }
}

void BallBehaviour::ProcessBall() {
    if (_rbody) _rbody->setUseGravity(true);
    if (_parabola) _parabola->setEnabled(false);
}

engine::Rigidbody* BallBehaviour::Body() {
    if (!_rbody) _rbody = getComponent<engine::Rigidbody>();
    return _rbody.get();
}

void BallBehaviour::Push(float impulse) {
    // The ball's turn counts twice: yawed by 90 degrees, it is pushed as if yawed by 180.
    if (engine::Rigidbody* body = Body())
        body->addRelativeForce(transform().forward() * impulse, engine::ForceMode::Impulse);
}

namespace {
template <class T>
void destroyComponentOf(engine::GameObject& go) {
    if (T* c = go.getComponent<T>()) engine::destroy(c);
}
}  // namespace

void BallBehaviour::LieAsScenery() {
    engine::GameObject& ball = gameObject();
    engine::destroy(_parabola);
    destroyComponentOf<engine::ParticleCollider>(ball);
    destroyComponentOf<engine::ParticleRigidbody>(ball);
    destroyComponentOf<DontGoThroughThings>(ball);
    // Removed after the sweep, which reads and moves this body in its fixedUpdate.
    engine::destroy(_rbody);
    destroyComponentOf<engine::SphereCollider>(ball);
    destroyComponentOf<engine::TrailRenderer>(ball);
    // Static only now, with the flight and the body gone that could move it.
    ball.isStatic = true;
}
