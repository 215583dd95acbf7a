// Pictures drawn in code for the UI: rounded panels and round badges in a team's colours.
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

}  // namespace scenes::pictures
