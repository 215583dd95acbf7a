// The game's launcher icon: a football on a green tile with the white trail of a drawn shot
// curling up to it. One list of shapes (a rounded tile, discs, rings, polygons, strokes, in
// drawing order, on a unit square with y down) is both rasterised into a picture of any size
// and written as SVG, so the PNG sizes and the scalable icon show the same drawing. The
// build makes the installed icons with these (tools/make_icon.cpp).
#pragma once

#include "engine/Math.h"
#include "engine/UI.h"

#include <string>
#include <vector>

namespace scenes {

struct IconShape {
    enum class Kind { Tile, Disc, Ring, Polygon, Stroke };
    Kind kind;
    std::vector<engine::Vec2> points;  // Tile: min and max corner; Disc, Ring: centre
    float radius = 0;                  // Tile: corner radius; Disc, Ring: radius
    float width = 0;                   // Ring, Stroke: line width
    engine::Color colour;
};

std::vector<IconShape> appIconShapes();
// The icon as a `size`×`size` picture, rows top first, 16 samples a pixel.
engine::Picture appIconPicture(int size);
// The icon as a standalone SVG document of `size` user units.
std::string appIconSvg(int size);

}  // namespace scenes
