/*
 * Hands a ball that hits this collider to its own save handling and counts the block.
 */
#include "goal/GoalekeeparHit.h"

#include "engine/Log.h"
#include "engine/Physics.h"
#include "goal/KeeperRecord.h"
#include "shot/BallBehaviour.h"

void GoalekeeparHit::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    engine::Log::info("c.\t" + other->tag);
    if (!other->compareTag("Ball")) return;
    BallBehaviour* ball = other->getComponent<BallBehaviour>();
    if (!ball) {
        if (auto* body = other->getComponent<engine::Rigidbody>()) body->setUseGravity(true);
        return;
    }
    ball->Touched(gameObject());
    // Counted before Saved(), which ends the flight; a ball whose istouch is already set adds no
    // block.
    if (!ball->istouch) KeeperRecord::count(KeeperRecord::current().blocks, *other);  // saved
    ball->Saved();
}
