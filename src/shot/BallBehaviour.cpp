#include "shot/BallBehaviour.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "shot/DontGoThroughThings.h"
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
    engine::destroy(_rbody);
    destroyComponentOf<engine::SphereCollider>(ball);
    destroyComponentOf<engine::TrailRenderer>(ball);
    ball.isStatic = true;
}
