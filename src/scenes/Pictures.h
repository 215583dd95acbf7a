// Pictures drawn in code for the UI: rounded panels and round badges in a team's colours, and
// the maps' pictures of the progression screen.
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

// The colours of one map's picture.
struct MapColours {
    engine::Color skyTop, skyHorizon, stands, grass, grassStripe;
};
// A map's picture: a little stadium under its sky (stands, a striped pitch, a goal), framed
// in a rounded white rim.
Picture mapThumbnail(const std::string& name, int width, int height, const MapColours& colours);

}  // namespace scenes::pictures
