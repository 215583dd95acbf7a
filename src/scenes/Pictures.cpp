/*
 * Draws the UI's pictures pixel by pixel into RGBA buffers. The drawing functions share one
 * pattern: blank() allocates a transparent picture, a distance in pixels from a shape's edge is
 * turned into a coverage from 0 to 1, mix() settles the colour, and put() stores it with the
 * coverage in its alpha. Pixels without coverage are skipped and stay transparent. Sizes are
 * mostly fractions of the width or height, so a picture keeps its proportions at other
 * resolutions. No state is kept between calls.
 */
#include "scenes/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace scenes::pictures {
namespace {

// Clamping first keeps the cast in range, and the added 0.5 rounds to the nearest step: 0.5 gives
// 127.5 + 0.5 = 128, and 1.0 gives 255.5, cut to 255.
uint8_t byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Overwrites the pixel instead of blending with what is there, so layers must be mixed before the
// call. Coverage scales alpha alone and leaves the colour at full strength. x and y must lie
// inside the picture, as there is no bounds check; at width 420, pixel (3, 2) starts at byte (2 *
// 420 + 3) * 4 = 3372.
void put(engine::Picture& p, int x, int y, const engine::Color& c, float coverage) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
    p.rgba[i + 0] = byte(c.r);
    p.rgba[i + 1] = byte(c.g);
    p.rgba[i + 2] = byte(c.b);
    p.rgba[i + 3] = byte(c.a * coverage);
}

// Blends alpha along with the colours. t is not clamped here, so callers pass 0 (all a) to 1 (all
// b).
engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distance from the edge of a rounded rectangle centred at the origin (negative inside).
float roundedBoxDistance(float x, float y, float halfW, float halfH, float r) {
    // Shrinks the box by r to its inner core and measures from there, then takes r off again. With
    // half sizes 10 and r = 4, the point (10, 0) has qx = 4 and qy = -6, giving 4 + 0 - 4 = 0,
    // right on the edge; the centre gives 0 - 6 - 4 = -10.
    const float qx = std::abs(x) - (halfW - r), qy = std::abs(y) - (halfH - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance from (x, y) to the segment a-b.
float segmentDistance(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // t is the nearest point's place along the segment, and clamping it makes the ends round. The
    // two ends must differ, because the squared length is the divisor.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

std::shared_ptr<engine::Picture> blank(const std::string& name, int w, int h) {
    auto p = std::make_shared<engine::Picture>();
    p->name = name;
    p->width = w;
    p->height = h;
    p->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return p;
}

}  // namespace

// The height must be at least 2, since the fade divides by height - 1 so that the last row reaches
// the bottom colour exactly.
Picture roundedPanel(const std::string& name, int width, int height, float cornerRadius, const engine::Color& top,
                     const engine::Color& bottom) {
    auto p = blank(name, width, height);
    const float halfW = width * 0.5f, halfH = height * 0.5f, rim = std::max(2.0f, height * 0.05f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The added 0.5 samples the pixel's centre, which keeps the shape symmetric in the
            // picture.
            const float d = roundedBoxDistance(x + 0.5f - halfW, y + 0.5f - halfH, halfW, halfH, cornerRadius);
            // The edge is softened over one pixel: full coverage from half a pixel inside, none
            // from half a pixel outside, and 0.5 right on the edge.
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            engine::Color c = mix(top, bottom, static_cast<float>(y) / static_cast<float>(height - 1));
            // The rim lies inside the shape and is a tint over the fade, not solid white. A panel
            // 100 high gets a rim of 5 pixels.
            if (d > -rim) c = mix(c, engine::Color::white(), 0.55f);
            put(*p, x, y, c, coverage);
        }
    return p;
}

Picture badge(const std::string& name, int size, const engine::Color& fill) {
    auto p = blank(name, size, size);
    const float r = size * 0.5f, ring = std::max(2.0f, size * 0.08f);
    const engine::Color light = mix(fill, engine::Color::white(), 0.35f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) - r;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // The ring's inner edge is a hard switch, while the outer edge is softened by
            // coverage. Inside it the fill starts 35 % lighter at the top and nears the plain fill
            // at the bottom.
            const engine::Color c = d > -ring ? engine::Color::white() : mix(light, fill, static_cast<float>(y) / static_cast<float>(size));
            put(*p, x, y, c, coverage);
        }
    return p;
}

Picture gear(const std::string& name, int size) {
    auto p = blank(name, size, size);
    const float c = size * 0.5f, disc = c;
    // Radii from the centre: at size 100 the hole ends at 12, the body at 27 and the teeth at 36,
    // inside a disc of radius 50.
    const float body = size * 0.27f, tooth = size * 0.36f, hole = size * 0.12f;
    constexpr int kTeeth = 8;
    const engine::Color back(0.04f, 0.08f, 0.18f, 0.6f), ink = engine::Color::white();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c, r = std::hypot(dx, dy);
            const float discCoverage = std::clamp(disc - r + 0.5f, 0.0f, 1.0f);
            if (discCoverage <= 0) continue;
            // Teeth are the half of each 1/kTeeth turn nearest its middle; the edge runs
            // radially at a tooth's flanks, which anti-aliasing by radius alone would leave jagged.
            const float turn = std::atan2(dy, dx) / (2 * std::numbers::pi_v<float>) * kTeeth;
            const float fromMiddle = std::abs(turn - std::round(turn));  // 0 .. 0.5 of a tooth
            // Turns the angle left before the flank into pixels of arc at this radius, so the
            // flank softens over one pixel like the other edges. At r = 36 one tooth step is about
            // 28.3 pixels long, so a tooth's middle lies about 7.1 from its flank.
            const float flank = (0.25f - fromMiddle) * (2 * std::numbers::pi_v<float> / kTeeth) * r;
            const float toothCoverage = std::clamp(flank + 0.5f, 0.0f, 1.0f) * std::clamp(tooth - r + 0.5f, 0.0f, 1.0f);
            const float bodyCoverage = std::clamp(body - r + 0.5f, 0.0f, 1.0f);
            // The larger coverage joins teeth and body without a seam, and the hole is multiplied
            // in last so that it cuts through both.
            const float inkCoverage =
                std::max(toothCoverage, bodyCoverage) * std::clamp(r - hole + 0.5f, 0.0f, 1.0f);
            put(*p, x, y, mix(back, ink, inkCoverage), discCoverage);
        }
    return p;
}

Picture windIcon(const std::string& name, int width, int height, int chevrons) {
    auto p = blank(name, width, height);
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    const engine::Color pill(0.04f, 0.08f, 0.18f, 0.55f), ink = engine::Color::white(), edge(0.1f, 0.16f, 0.3f, 1);
    const int count = std::clamp(chevrons, 1, 3);
    const float arm = height * 0.26f, thick = height * 0.075f, gap = height * 0.27f;
    // reach goes half a pixel beyond thick + 3, where the dark edge fades to nothing, so skipping
    // pixels outside it cuts off no ink.
    const float firstTip = width * 0.12f, reach = thick + 3.5f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // With a corner radius of half the height the ends become half circles, which needs a
            // width no smaller than the height.
            const float d = roundedBoxDistance(px - halfW, py - halfH, halfW, halfH, halfH);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            // A chevron is symmetric about the middle row: one arm, from its tip up and right,
            // measured against the point folded onto the upper half.
            const float up = std::abs(py - halfH);
            float inkDistance = 1e9f;
            if (up <= arm + reach)
                for (int i = 0; i < count; ++i) {
                    const float tip = firstTip + gap * static_cast<float>(i);
                    if (px < tip - reach || px > tip + arm + reach) continue;
                    inkDistance = std::min(inkDistance, segmentDistance(px, up, tip, 0, tip + arm, arm));
                }
            engine::Color c = pill;
            if (inkDistance < reach) {
                // The dark edge goes on first and the white over it, which leaves an outline about
                // 2.5 pixels wide around the chevrons.
                c = mix(c, edge, std::clamp(thick + 3 - inkDistance, 0.0f, 1.0f));
                c = mix(c, ink, std::clamp(thick + 0.5f - inkDistance, 0.0f, 1.0f));
            }
            put(*p, x, y, c, coverage);
        }
    return p;
}

Picture windGust(const std::string& name, int width, int height) {
    auto p = blank(name, width, height);
    const float thick = height * 0.06f;
    struct Line {
        float y, length;
    };
    // y is a fraction of the height, length a fraction of the width. Segments begin at thick and
    // stop thick short of their length, leaving room for the round ends: at 200 by 50 the middle
    // line runs from 3 to 187 and its cap ends at 190.
    const Line lines[3] = {{0.25f, 0.6f}, {0.5f, 0.95f}, {0.75f, 0.45f}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            float d = 1e9f;
            for (const Line& l : lines)
                d = std::min(d, segmentDistance(px, py, thick, l.y * height, (l.length * width) - thick, l.y * height));
            const float coverage = std::clamp(thick - d + 0.5f, 0.0f, 1.0f);
            if (coverage > 0) put(*p, x, y, engine::Color(1, 1, 1, 0.85f), coverage);
        }
    return p;
}

Picture mapThumbnail(const std::string& name, int width, int height, const MapColours& colours) {
    auto p = blank(name, width, height);
    const float halfW = width * 0.5f, halfH = height * 0.5f;
    const float radius = height * 0.12f, rim = std::max(3.0f, height * 0.035f);
    // Rows count from the top. At 420 by 280 the sky ends at 106.4, the goal's bar is at 112 and
    // the pitch starts at 145.6, so the goal stands in front of the seats.
    const float horizon = height * 0.38f, pitchTop = height * 0.52f;
    const float goalL = width * 0.36f, goalR = width * 0.64f, goalTop = height * 0.40f, post = std::max(2.0f, width * 0.012f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float d = roundedBoxDistance(x + 0.5f - halfW, y + 0.5f - halfH, halfW, halfH, radius);
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            const float fy = static_cast<float>(y), fx = static_cast<float>(x);
            engine::Color c;
            if (fy < horizon) {
                c = mix(colours.skyTop, colours.skyHorizon, fy / horizon);
            } else if (fy < pitchTop) {
                // Rows of seats under a roof line.
                const bool roof = fy < horizon + height * 0.025f;
                // Bands are 3 % of the height, with odd ones darkened by 20 %. At height 280 a
                // band is 8.4 pixels, so row 115 gives 8.6 / 8.4, cut to 1, a dark one.
                const bool row = static_cast<int>((fy - horizon) / (height * 0.03f)) % 2 == 0;
                c = roof ? mix(colours.stands, engine::Color::white(), 0.5f) : mix(colours.stands, engine::Color::black(), row ? 0.0f : 0.2f);
            } else {
                // Stripes that widen towards the viewer.
                const float depth = (fy - pitchTop) / (height - pitchTop);
                // The square root puts the stripe borders at depths of 1/49, 4/49, 9/49 and so on.
                // On a pitch 134.4 pixels deep the first stripe is about 2.7 pixels and the last
                // about 35.7.
                const bool stripe = static_cast<int>(std::sqrt(depth) * 7.0f) % 2 == 0;
                c = stripe ? colours.grass : colours.grassStripe;
            }
            const bool inGoalSpan = fx >= goalL && fx <= goalR;
            const bool postHere = (std::abs(fx - goalL) < post || std::abs(fx - goalR) < post) && fy >= goalTop && fy <= pitchTop + post;
            const bool barHere = inGoalSpan && std::abs(fy - goalTop) < post;
            // The order of these three steps is the layering: the net tints the background, posts
            // and bar cover the net, and the rim covers everything at the border.
            if (inGoalSpan && fy > goalTop && fy < pitchTop) c = mix(c, engine::Color::white(), 0.35f);  // the net
            if (postHere || barHere) c = engine::Color::white();
            if (d > -rim) c = engine::Color::white();
            put(*p, x, y, c, coverage);
        }
    return p;
}

}  // namespace scenes::pictures
