/*
 * Builds the icon as a list of shapes on a unit square and turns that list into pixels or SVG
 * text. Both outputs walk the list in order, so later shapes paint over earlier ones. The raster
 * path asks covers() about sample points and blends the hits with over(); the SVG path scales each
 * shape by the icon size and writes one element for it. A new shape kind needs a case in both
 * covers() and svgElement() to look the same in each.
 */
#include "scenes/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace scenes {
namespace {

using engine::Color;
using engine::Vec2;
using Kind = IconShape::Kind;

constexpr float kPi = std::numbers::pi_v<float>;

// A regular pentagon of circumradius `r` about `c`, one corner at angle `turn` (radians).
std::vector<Vec2> pentagon(const Vec2& c, float r, float turn) {
    std::vector<Vec2> out;
    for (int i = 0; i < 5; ++i) {
        // Corners are 72 degrees apart. With y down, a turn of -kPi / 2 puts the first corner
        // straight above the centre.
        const float a = turn + static_cast<float>(i) * 2 * kPi / 5;
        out.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
    }
    return out;
}

// The quadratic curve from a through control b to c, as `n` + 1 points.
std::vector<Vec2> curve(const Vec2& a, const Vec2& b, const Vec2& c, int n) {
    std::vector<Vec2> out;
    for (int i = 0; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        out.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c);
    }
    return out;
}

// Projects p onto the line through a and b, then clamps t to 0..1 so that points beyond an end
// measure to that end. The two ends must differ, or the division is 0 / 0.
float segmentDistance(const Vec2& p, const Vec2& a, const Vec2& b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// Even-odd rule: each edge crossed by a ray going right from p flips the answer. The unequal
// comparison skips horizontal edges, so the division by b.y - a.y is never by zero, and it counts
// a corner shared by two edges consistently.
bool insidePolygon(const Vec2& p, const std::vector<Vec2>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 &a = poly[i], &b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool covers(const IconShape& s, const Vec2& p) {
    switch (s.kind) {
        case Kind::Tile: {
            const Vec2 half = (s.points[1] - s.points[0]) * 0.5f, centre = s.points[0] + half;
            // Distance to a box shrunk by the corner radius, compared with that radius. For the
            // icon's tile the shrunk half size is 0.46 - 0.2 = 0.26. The point (0.05, 0.05) gives
            // q = (0.19, 0.19), length about 0.27, outside the rounded corner; (0.05, 0.5) gives
            // 0.19, inside.
            const Vec2 q = glm::abs(p - centre) - (half - Vec2(s.radius));
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) <= s.radius;
        }
        case Kind::Disc: return glm::length(p - s.points[0]) <= s.radius;
        // The line straddles the radius, half its width on either side, as an SVG stroke does:
        // radius 0.25 and width 0.025 cover 0.2375 to 0.2625.
        case Kind::Ring: return std::abs(glm::length(p - s.points[0]) - s.radius) <= s.width * 0.5f;
        case Kind::Polygon: return insidePolygon(p, s.points);
        case Kind::Stroke:
            // Being near any one segment is enough, which rounds the ends and joints; the SVG asks
            // for round caps and joins to match.
            for (size_t i = 1; i < s.points.size(); ++i)
                if (segmentDistance(p, s.points[i - 1], s.points[i]) <= s.width * 0.5f) return true;
            return false;
    }
    return false;
}

// Premultiplied "over": `c` painted on `under`.
Color over(const Color& under, const Color& c) {
    // `under` and the result are premultiplied, while `c` has straight alpha. White at 0.9 over an
    // opaque colour keeps 0.1 of that colour, and alpha comes to 0.9 + 0.1 = 1.
    const float keep = 1 - c.a;
    return {c.r * c.a + under.r * keep, c.g * c.a + under.g * keep, c.b * c.a + under.b * keep, c.a + under.a * keep};
}

std::string svgColour(const Color& c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Seven characters and the terminator. Alpha is left out here and written as a separate
    // opacity attribute.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

std::string svgPoints(const std::vector<Vec2>& points, float scale) {
    std::string out;
    for (const Vec2& p : points) out += (out.empty() ? "" : " ") + number(p.x * scale) + "," + number(p.y * scale);
    return out;
}

std::string svgElement(const IconShape& s, float k) {
    const std::string fill = "fill=\"" + svgColour(s.colour) + "\" fill-opacity=\"" + number(s.colour.a) + "\"";
    const std::string stroke = "fill=\"none\" stroke=\"" + svgColour(s.colour) + "\" stroke-opacity=\"" +
                               number(s.colour.a) + "\" stroke-width=\"" + number(s.width * k) + "\"";
    // The tile's min corner or the centre of a disc or ring. It is read before the kind is known,
    // so every shape needs at least one point.
    const Vec2 c = s.points[0] * k;
    switch (s.kind) {
        case Kind::Tile: {
            const Vec2 size = (s.points[1] - s.points[0]) * k;
            return "<rect x=\"" + number(c.x) + "\" y=\"" + number(c.y) + "\" width=\"" + number(size.x) +
                   "\" height=\"" + number(size.y) + "\" rx=\"" + number(s.radius * k) + "\" " + fill + "/>";
        }
        case Kind::Disc:
            return "<circle cx=\"" + number(c.x) + "\" cy=\"" + number(c.y) + "\" r=\"" + number(s.radius * k) + "\" " +
                   fill + "/>";
        case Kind::Ring:
            return "<circle cx=\"" + number(c.x) + "\" cy=\"" + number(c.y) + "\" r=\"" + number(s.radius * k) + "\" " +
                   stroke + "/>";
        case Kind::Polygon: return "<polygon points=\"" + svgPoints(s.points, k) + "\" " + fill + "/>";
        case Kind::Stroke:
            return "<polyline points=\"" + svgPoints(s.points, k) + "\" " + stroke +
                   " stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
    }
    return "";
}

}  // namespace

std::vector<IconShape> appIconShapes() {
    const Color grass = Color::hex(0x2f9e44), lightGrass = Color::hex(0x51cf66), ink = Color::hex(0x1b2a4a);
    const Vec2 ball(0.62f, 0.42f);
    const float ballRadius = 0.25f;
    std::vector<IconShape> shapes = {
        {Kind::Tile, {Vec2(0.04f), Vec2(0.96f)}, 0.2f, 0, grass},
        {Kind::Polygon, {Vec2(0.04f, 0.62f), Vec2(0.96f, 0.54f), Vec2(0.96f, 0.64f), Vec2(0.04f, 0.72f)}, 0, 0, lightGrass},
        {Kind::Stroke, curve(Vec2(0.16f, 0.86f), Vec2(0.2f, 0.5f), Vec2(0.42f, 0.5f), 24), 0, 0.07f, Color(1, 1, 1, 0.9f)},
        {Kind::Disc, {ball}, ballRadius, 0, Color::white()},
    };
    // The black patches: one in the middle, five around it, joined by seams.
    const float turn = -kPi / 2;
    const std::vector<Vec2> middle = pentagon(ball, 0.085f, turn);
    for (int i = 0; i < 5; ++i) {
        const float a = turn + static_cast<float>(i) * 2 * kPi / 5;
        const Vec2 dir(std::cos(a), std::sin(a));
        // The seam runs from a corner of the middle patch to 0.17 from the ball's centre. The
        // outer patch's flat inner side lies at about 0.2 - 0.04 = 0.16, so the seam ends under
        // the patch drawn next.
        shapes.push_back({Kind::Stroke, {middle[static_cast<size_t>(i)], ball + dir * 0.17f}, 0, 0.018f, ink});
        // Turned by `a`, the patch points outward, and its tip at 0.2 + 0.05 just reaches the
        // ball's radius of 0.25.
        shapes.push_back({Kind::Polygon, pentagon(ball + dir * 0.2f, 0.05f, a), 0, 0, ink});
    }
    // Drawn after the seams to cover their inner ends; the ring comes last so that the outline
    // lies over the patch tips.
    shapes.push_back({Kind::Polygon, middle, 0, 0, ink});
    shapes.push_back({Kind::Ring, {ball}, ballRadius, 0.025f, ink});
    return shapes;
}

engine::Picture appIconPicture(int size) {
    const std::vector<IconShape> shapes = appIconShapes();
    engine::Picture p;
    p.name = "AppIcon";
    p.width = p.height = size;
    p.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    constexpr int kGrid = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color sum(0, 0, 0, 0);
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid inside the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875, then are scaled to the unit square.
                    const Vec2 at((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kGrid) / static_cast<float>(size),
                                  (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kGrid) / static_cast<float>(size));
                    Color c(0, 0, 0, 0);
                    for (const IconShape& s : shapes)
                        if (covers(s, at)) c = over(c, s.colour);
                    // Summing premultiplied colours lets clear samples lower the alpha without
                    // darkening the edge.
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                }
            // If 4 of 16 samples are opaque with red 1, a is 0.25 and red is 4 / 16 / 0.25 = 1,
            // stored as 255 with alpha 64. A fully clear pixel skips the division by zero and
            // stores 0.
            const float n = kGrid * kGrid, a = sum.a / n;
            const auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
            uint8_t* px = &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            // Back from premultiplied to the picture's straight alpha.
            px[0] = byte(a > 0 ? sum.r / n / a : 0);
            px[1] = byte(a > 0 ? sum.g / n / a : 0);
            px[2] = byte(a > 0 ? sum.b / n / a : 0);
            px[3] = byte(a);
        }
    return p;
}

std::string appIconSvg(int size) {
    const std::string s = std::to_string(size);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " +
                      s + " " + s + "\">\n";
    // The viewBox is `size` units wide, so the unit-square shapes are scaled by that same size.
    for (const IconShape& shape : appIconShapes()) out += "  " + svgElement(shape, static_cast<float>(size)) + "\n";
    return out + "</svg>\n";
}

}  // namespace scenes
