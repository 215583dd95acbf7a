// The visible body of a FigureRenderer: rounded limbs between its bones, a head with hair,
// fists and boots, each a scaled primitive in world space. Pure geometry (no GL), so the
// figure's build can be checked headless; the scene renderer draws the parts it returns.
#pragma once

#include "engine/Render.h"

#include <vector>

namespace platform {

struct FigurePart {
    engine::PrimitiveMesh primitive;
    engine::Mat4 model;  // world transform of the unit primitive
    engine::Color color;
};

class FigureParts {
public:
    static std::vector<FigurePart> build(const engine::FigureRenderer& figure);
    // Where the figure's blob shadow lies: under its first bone, at its object's height.
    static engine::Vec3 shadowCentre(const engine::FigureRenderer& figure);

private:
    static void fromPieces(const engine::FigureRenderer& figure, std::vector<FigurePart>& out);
    static void fromBones(const engine::FigureRenderer& figure, std::vector<FigurePart>& out);
    static void standing(const engine::FigureRenderer& figure, std::vector<FigurePart>& out);
};

// A unit cylinder (1 across, 2 high) stretched between two points with the given radius.
engine::Mat4 limbBetween(const engine::Vec3& a, const engine::Vec3& b, float radius);

}  // namespace platform
