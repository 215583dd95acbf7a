#include "shot/BallBehaviour.h"

#include "engine/Physics.h"
#include "shot/ParabolaController_Demo.h"

void BallBehaviour::start() {
    _parabola = getComponent<ParabolaController_Demo>();
    _rbody = getComponent<engine::Rigidbody>();
    istouch = false;
    isGoal = false;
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
    if (engine::Rigidbody* body = Body())
        body->addRelativeForce(transform().forward() * impulse, engine::ForceMode::Impulse);
}
