/*
 * Keeps one record for the whole program and books each keeper action under the ball's owner.
 */
#include "goal/KeeperRecord.h"

#include "engine/GameObject.h"
#include "shot/BallBehaviour.h"

KeeperRecord& KeeperRecord::current() {
    static KeeperRecord record;
    return record;
}

void KeeperRecord::count(std::array<int, 3>& tally, const engine::GameObject& ball) {
    const auto* behaviour = ball.getComponent<BallBehaviour>();
    if (!behaviour) return;
    const auto owner = behaviour->owner();
    // A ball without an owner, or with an index outside 0 to 2, leaves the tally unchanged.
    if (owner && *owner >= 0 && *owner < static_cast<int>(tally.size())) ++tally[static_cast<size_t>(*owner)];
}
