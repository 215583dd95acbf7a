// Pictures drawn in code for the UI: rounded panels and round badges in a team's colours, the
// settings gear, the wind arrow's chevrons and gusts, and the maps' pictures of the progression screen.
#pragma once

#include "engine/Math.h"
#include "engine/UI.h"

#include <memory>
#include <string>

namespace scenes::pictures {

using Picture = std::shared_ptr<const engine::Picture>;

// A rounded rectangle, `top` fading to `bottom`, with a thin light rim.
Picture roundedPanel(const std::string& name, int width, int height, float cornerRadius, const engine::Color& top,
                     const engine::Color& bottom);
// A disc with a white ring, lit from the top.
Picture badge(const std::string& name, int size, const engine::Color& fill);

// The settings control: a white gear with a round hole on a dark translucent disc.
Picture gear(const std::string& name, int size);

// The wind arrow's picture: `chevrons` (1 to 3) white chevrons pointing left on the left of a
// dark translucent pill, the right part left free for the gust streaks.
Picture windIcon(const std::string& name, int width, int height, int chevrons);
// The gust streaks that trail behind the wind arrow's chevrons: three short white lines
// starting at the left edge, the middle one the longest.
Picture windGust(const std::string& name, int width, int height);

// The colours of one map's picture.
struct MapColours {
    engine::Color skyTop, skyHorizon, stands, grass, grassStripe;
};
// A map's picture: a little stadium under its sky (stands, a striped pitch, a goal), framed
// in a rounded white rim.
Picture mapThumbnail(const std::string& name, int width, int height, const MapColours& colours);

}  // namespace scenes::pictures
