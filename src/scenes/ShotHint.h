// The swipe hint of the play panel: shown until the player's first stroke of the match has
// become a shot, then hidden for the rest of the match.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class PathCreator;

namespace scenes {

class ShotHint : public engine::Behaviour {
public:
    engine::Ref<PathCreator> pathCreator;

    void update() override;
};

}  // namespace scenes
