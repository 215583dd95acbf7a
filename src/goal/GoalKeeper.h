// GoalKeeper: placeholder until the goalkeeper lands.
//
// It only remembers the goal zone the kicker announced at the kick; it neither patrols nor
// dives. The real keeper replaces this class with the same name and SetAnim operation.
#pragma once

#include "engine/Component.h"
#include "match/GameManager.h"

#include <optional>

class GoalKeeper : public engine::Behaviour {
public:
    void SetAnim(GameManager::Direction _balldirection) { announced_ = _balldirection; }
    std::optional<GameManager::Direction> announcedDirection() const { return announced_; }

private:
    std::optional<GameManager::Direction> announced_;
};
