/*
 * Ends the flight of a ball that meets the gloves and credits a block to its owner.
 */
#include "goal/GoalekeeparHit.h"

#include "engine/Log.h"
#include "engine/Physics.h"
#include "goal/KeeperRecord.h"
#include "shot/BallBehaviour.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"

void GoalekeeparHit::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    engine::Log::info("c.\t" + other->tag);
    if (!other->compareTag("Ball")) return;
    // `istouch` is read before the flight is switched off further down, because that hands the
    // ball over. A ball with the flag already set adds no block, so a rebound is not counted as a
    // second save.
    if (const auto* ball = other->getComponent<BallBehaviour>(); ball && !ball->istouch)
        KeeperRecord::count(KeeperRecord::current().blocks, *other);  // a shot still in flight: saved
    if (auto* body = other->getComponent<engine::Rigidbody>()) body->setUseGravity(true);
    if (auto* flight = other->getComponent<ParabolaController_Demo>()) flight->setEnabled(false);
    if (auto* player = other->getComponent<ForceToBall>(); player && !player->istouch) player->BallForceWhenhitPlayer();
}
