// The stadium around the pitch, drawn only (no colliders): tiered stands behind the goal and
// along both sides with a crowd of coloured dots, roofs, advertising boards and floodlights,
// plus the props of a level environment (trees, palms, snowmen, flags...). Everything is
// built under the given parent, so each level environment carries its own stadium.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace scenes {

enum class Props { Trees, Palms, Snowmen, Cacti, Flags, Balloons, Lanterns, Pines, Rocks, Pennants };

struct StadiumTheme {
    engine::Color standA;       // alternate tier colours
    engine::Color standB;
    engine::Color seats;        // the seats between the spectators
    engine::Color bannerA;      // supporters' banners on the stand behind the goal
    engine::Color bannerB;
    engine::Color roof;
    engine::Color boardA;       // advertising boards
    engine::Color boardB;
    engine::Color lamp;         // floodlight glow
    float lampGlow = 0.4f;      // 0..1
    Props props = Props::Trees;
    engine::Color propA;
    engine::Color propB;
    engine::Color ground;       // the grass beyond the pitch markings
};

void buildStadium(engine::GameObject& parent, const StadiumTheme& theme);

}  // namespace scenes
