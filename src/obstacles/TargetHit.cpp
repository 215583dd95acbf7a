/*
 * Tells the ball about each obstacle limb it touches, but asks for the knock-over only while the
 * obstacle is not already marked as hit.
 */
#include "obstacles/TargetHit.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "obstacles/FigureHits.h"
#include "obstacles/MoveObstacle.h"
#include "shot/BallBehaviour.h"

void TargetHit::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    MoveObstacle* obstacle = _mov.get();
    if (!other || !obstacle || !other->compareTag("Ball")) return;
    BallBehaviour* ball = other->getComponent<BallBehaviour>();
    if (!ball) return;
    ball->Touched(obstacle->gameObject());
    if (!obstacle->ishitted) HitObstacle(*ball, *obstacle);
}
