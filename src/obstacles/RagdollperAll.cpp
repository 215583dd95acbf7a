/*
 * Sorts a ball's contact by the tag of the limb it touched and passes the ball on to the matching
 * hit rule, ignoring whatever is not a tagged ball with a BallBehaviour.
 */
#include "obstacles/RagdollperAll.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "obstacles/FigureHits.h"
#include "obstacles/MoveObstacle.h"
#include "obstacles/TargetHit.h"
#include "shot/BallBehaviour.h"

void RagdollperAll::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->compareTag("Ball")) return;
    BallBehaviour* ball = other->getComponent<BallBehaviour>();
    if (!ball) return;
    const engine::GameObject& limb = gameObject();
    if (limb.compareTag("PyramindPerson")) {
        if (RagdollHelper* figure = _rag.get()) HitPyramidFigure(*ball, *figure);
    } else if (limb.compareTag("Target") && !limb.getComponent<TargetHit>()) {
        // The obstacle is looked up on the root because this script sits on a limb.
        if (auto* obstacle = limb.transform().root().gameObject().getComponent<MoveObstacle>()) HitObstacle(*ball, *obstacle);
    }
}
