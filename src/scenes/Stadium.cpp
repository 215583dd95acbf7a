/*
 * Builds the surroundings of the pitch from plain primitives coloured by a StadiumTheme: three
 * stands, advertising boards, banners, flags, floodlights, grass and props. buildStadium creates
 * one "Stadium" object and the helpers hang their parts under it, placed by the goal's layout
 * constants and the tier sizes below. Everything goes through addVisual, so nothing here collides,
 * and shadows are switched off throughout. Several helpers work out the same stand position for
 * themselves, so moving or resizing the stand behind the goal means changing them together.
 */
#include "scenes/Stadium.h"

#include "engine/Render.h"
#include "scenes/GameLayout.h"
#include "scenes/SceneKit.h"

#include <string>

namespace scenes {
namespace {

using engine::PrimitiveMesh;

// Five tiers make a stand 8 high and 12 deep; the walls, roof, rim flags and floodlights are
// placed from these numbers.
constexpr int kTiers = 5;
constexpr float kTierHeight = 1.6f;
constexpr float kTierDepth = 2.4f;
constexpr float kOpenWallLift = 0.8f;  // back wall above the top tier of an open stand
constexpr float kRoofLift = 3.2f;      // and of a roofed one
constexpr float kSeatSpacing = 0.55f;  // one spectator per cell of the crowd pattern

// One stand: tiers rising away from the pitch along the stand's local +z, the crowd on each
// riser facing the pitch (local -z). `width` runs along local x.
void addStand(engine::GameObject& parent, const std::string& name, const Vec3& position, float yaw, float width,
              const StadiumTheme& theme, bool roofed) {
    // The stand's origin is the foot of its front edge, so `position` says where the first riser
    // stands.
    engine::GameObject& stand = makeChild(parent, name, position, Vec3(0, yaw, 0));
    for (int i = 0; i < kTiers; ++i) {
        // Each tier is a full block from the ground up, not a slab: the third (i = 2) is 4.8 high
        // and fills depths 4.8 to 7.2, so no gaps show between tiers.
        const float top = kTierHeight * static_cast<float>(i + 1);
        const float z = kTierDepth * (static_cast<float>(i) + 0.5f);
        const Color& colour = (i % 2) ? theme.standB : theme.standA;
        addVisual(stand, "Tier", PrimitiveMesh::Cube, plain(colour), Vec3(0, top * 0.5f, z),
                  Vec3(width, top, kTierDepth), Vec3(0), false);
        // The crowd sits on the riser above the tier in front of it.
        const engine::Material crowd = patterned(Color::white(), theme.seats, engine::Pattern::Crowd, kSeatSpacing);
        // The quad is 1.28 high on a 1.6 riser and stands 0.02 in front of it; in the same plane
        // the two would flicker.
        addVisual(stand, "Crowd", PrimitiveMesh::Quad, crowd, Vec3(0, top - kTierHeight * 0.45f, z - kTierDepth * 0.5f - 0.02f),
                  Vec3(width - 0.4f, kTierHeight * 0.8f, 1), Vec3(0), false);
    }
    const float back = kTierDepth * kTiers;
    // 8.8 for an open stand, 11.2 for a roofed one. buildStadium repeats the open sum to place the
    // rim flags.
    const float wallHeight = kTierHeight * kTiers + (roofed ? kRoofLift : kOpenWallLift);
    // Centred 0.2 behind the last tier, so the 0.4 thick wall starts exactly where the tier ends.
    addVisual(stand, "BackWall", PrimitiveMesh::Cube, plain(theme.seats), Vec3(0, wallHeight * 0.5f, back + 0.2f),
              Vec3(width, wallHeight, 0.4f), Vec3(0), false);
    addVisual(stand, "Rim", PrimitiveMesh::Cube, glowing(theme.lamp, theme.lampGlow * 0.5f),
              Vec3(0, wallHeight, back + 0.2f), Vec3(width, 0.25f, 0.5f), Vec3(0), false);
    if (!roofed) return;
    const float roofY = wallHeight;
    // Before its 6 degree tilt the roof covers depths 0 to 13.2, reaching past the back wall, and
    // it overhangs each end by 0.5.
    addVisual(stand, "Roof", PrimitiveMesh::Cube, plain(theme.roof), Vec3(0, roofY, back * 0.55f),
              Vec3(width + 1, 0.35f, back * 1.1f), Vec3(-6, 0, 0), false);
    addVisual(stand, "RoofEdge", PrimitiveMesh::Cube, glowing(theme.lamp, theme.lampGlow * 0.5f),
              Vec3(0, roofY - 0.5f, -0.3f), Vec3(width + 1, 0.18f, 0.18f), Vec3(0), false);
}

void addBoards(engine::GameObject& parent, const StadiumTheme& theme) {
    // Behind the goal and along the touchlines the camera sees.
    const float z = layout::kMissWallZ - 0.08f;
    // Sixteen boards, 3.2 apart and 3.1 wide, centred on x from -24 to 24 with a thin gap between
    // neighbours.
    for (int i = -8; i < 8; ++i) {
        // Comparing with 0 works for negative i too, where i % 2 is -1 for odd numbers.
        const Color& c = (i % 2 == 0) ? theme.boardA : theme.boardB;
        addVisual(parent, "Board", PrimitiveMesh::Cube, glowing(c, 0.25f), Vec3(3.2f * (static_cast<float>(i) + 0.5f), 0.5f, z),
                  Vec3(3.1f, 1, 0.15f), Vec3(0), false);
    }
    for (float side : {-1.0f, 1.0f})
        for (int i = 0; i < 10; ++i) {
            const Color& c = (i % 2 == 0) ? theme.boardB : theme.boardA;
            // Each side row starts 1 beyond the goal line and runs back up the pitch. At x = 21 it
            // stands in front of the side stands, which begin at 25.
            addVisual(parent, "Board", PrimitiveMesh::Cube, glowing(c, 0.25f),
                      Vec3(side * 21, 0.5f, layout::kGoalLineZ + 1 - 3.2f * static_cast<float>(i)), Vec3(0.15f, 1, 3.1f),
                      Vec3(0), false);
        }
}

// Supporters' banners hung over the front of the stand behind the goal.
void addBanners(engine::GameObject& parent, const StadiumTheme& theme) {
    // The front of the stand behind the goal, less 0.08 so the banners hang clear of it. The 7
    // must match behindGoal in buildStadium.
    const float z = layout::kGoalLineZ + layout::kGoalDepth + 7 - 0.08f;
    const float xs[] = {-17, -10.5f, -4, 4, 10.5f, 17};
    int i = 0;
    for (float x : xs) {
        const Color& c = (i++ % 2) ? theme.bannerB : theme.bannerA;
        // Centred at height 2.16 and 1.1 tall, so the lower edge lies just above the first tier's
        // top at 1.6.
        addVisual(parent, "Banner", PrimitiveMesh::Quad, glowing(c, 0.2f), Vec3(x, kTierHeight * 1.35f, z),
                  Vec3(4.2f, 1.1f, 1), Vec3(0), false);
    }
}

void addFloodlight(engine::GameObject& parent, const Vec3& foot, const StadiumTheme& theme) {
    // The parts are placed in the mast's own space and the whole mast is turned last. The foot and
    // the point it looks at both have height 0, so it turns about the vertical and stays upright.
    engine::GameObject& mast = makeChild(parent, "Floodlight", foot);
    const float height = 17;
    // The cylinder mesh is 2 high, so a scale of half the height gives the full 17, centred at 8.5
    // to stand on the ground. The other poles and trunks follow the same rule.
    addVisual(mast, "Mast", PrimitiveMesh::Cylinder, plain(Color::hex(0xbfc6cf)), Vec3(0, height * 0.5f, 0),
              Vec3(0.5f, height * 0.5f, 0.5f), Vec3(0), false);
    addVisual(mast, "Frame", PrimitiveMesh::Cube, plain(Color::hex(0x59616b)), Vec3(0, height + 1, 0),
              Vec3(4.2f, 2.4f, 0.4f), Vec3(0), false);
    // Two rows of four, at heights 17.5 and 18.5, fit inside the frame, which covers 16.8 to 19.2.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            addVisual(mast, "Lamp", PrimitiveMesh::Cube, glowing(theme.lamp, theme.lampGlow),
                      Vec3(-1.5f + static_cast<float>(col), height + 0.5f + static_cast<float>(row), 0.25f),
                      Vec3(0.8f, 0.8f, 0.1f), Vec3(0), false);
    // Turned so the lamps (on the frame's front, +z) face the pitch.
    mast.transform().lookAt(Vec3(0, 0, layout::kGoalLineZ - 10));
}

// --- props -------------------------------------------------------------------------------

void addTree(engine::GameObject& at, const StadiumTheme& t, float size, bool pine) {
    // The trunk is `size` tall, and the crown or lowest cone overlaps its upper part.
    addVisual(at, "Trunk", PrimitiveMesh::Cylinder, plain(t.propB), Vec3(0, size * 0.5f, 0), Vec3(size * 0.18f, size * 0.5f, size * 0.18f),
              Vec3(0), false);
    if (pine) {
        for (int i = 0; i < 3; ++i) {
            // The cones shrink going up: 1.3, 1.0 and 0.7 times size, centred at 0.7, 1.25 and 1.8
            // times size.
            const float s = size * (1.3f - 0.3f * static_cast<float>(i));
            addVisual(at, "Needles", PrimitiveMesh::Cone, plain(t.propA), Vec3(0, size * (0.7f + 0.55f * static_cast<float>(i)), 0),
                      Vec3(s, s * 0.9f, s), Vec3(0), false);
        }
    } else {
        addVisual(at, "Crown", PrimitiveMesh::Sphere, plain(t.propA), Vec3(0, size * 1.35f, 0), Vec3(size * 1.4f), Vec3(0), false);
        addVisual(at, "Crown", PrimitiveMesh::Sphere, plain(t.propA), Vec3(size * 0.35f, size * 1.1f, 0.2f), Vec3(size), Vec3(0), false);
    }
}

void addPalm(engine::GameObject& at, const StadiumTheme& t, float size) {
    // Sections half of `size` long, set 0.45 apart so they overlap, each shifted and tilted a
    // little more than the one below to bend the trunk.
    for (int i = 0; i < 4; ++i)
        addVisual(at, "Trunk", PrimitiveMesh::Cylinder, plain(t.propB), Vec3(0.1f * static_cast<float>(i), size * (0.2f + 0.45f * static_cast<float>(i)), 0),
                  Vec3(size * 0.16f, size * 0.25f, size * 0.16f), Vec3(0, 0, -6.0f * static_cast<float>(i)), false);
    // The flattened spheres share one centre just above the trunk's top and differ only in their
    // turn of 60 degrees each.
    for (int i = 0; i < 6; ++i)
        addVisual(at, "Frond", PrimitiveMesh::Sphere, plain(t.propA), Vec3(0.4f, size * 1.85f, 0),
                  Vec3(size * 1.5f, size * 0.1f, size * 0.35f), Vec3(0, 60.0f * static_cast<float>(i), -15), false);
}

void addSnowman(engine::GameObject& at, const StadiumTheme& t, float size) {
    // The base rests on the ground, and each ball above sinks into the one below: the base ends at
    // 0.9 times size and the middle begins at 0.775.
    addVisual(at, "Base", PrimitiveMesh::Sphere, plain(Color::hex(0xf7fbff)), Vec3(0, size * 0.45f, 0), Vec3(size * 0.9f), Vec3(0), false);
    addVisual(at, "Middle", PrimitiveMesh::Sphere, plain(Color::hex(0xf7fbff)), Vec3(0, size * 1.1f, 0), Vec3(size * 0.65f), Vec3(0), false);
    addVisual(at, "Head", PrimitiveMesh::Sphere, plain(Color::hex(0xf7fbff)), Vec3(0, size * 1.55f, 0), Vec3(size * 0.45f), Vec3(0), false);
    addVisual(at, "Hat", PrimitiveMesh::Cylinder, plain(t.propB), Vec3(0, size * 1.85f, 0), Vec3(size * 0.32f, size * 0.15f, size * 0.32f), Vec3(0), false);
    addVisual(at, "Scarf", PrimitiveMesh::Torus, plain(t.propA), Vec3(0, size * 1.35f, 0), Vec3(size * 0.55f, size * 0.8f, size * 0.55f), Vec3(0), false);
    // Turned to point along -z, the side towards the pitch before the prop's own turn.
    addVisual(at, "Nose", PrimitiveMesh::Cone, plain(Color::hex(0xff8a1f)), Vec3(0, size * 1.55f, -size * 0.22f), Vec3(size * 0.08f, size * 0.25f, size * 0.08f),
              Vec3(-90, 0, 0), false);
}

void addCactus(engine::GameObject& at, const StadiumTheme& t, float size) {
    // The capsule is 2 high, so the stem ends at twice `size`, where the flower sits.
    addVisual(at, "Stem", PrimitiveMesh::Capsule, plain(t.propA), Vec3(0, size, 0), Vec3(size * 0.35f, size, size * 0.35f), Vec3(0), false);
    addVisual(at, "Arm", PrimitiveMesh::Capsule, plain(t.propA), Vec3(size * 0.35f, size * 1.15f, 0), Vec3(size * 0.22f, size * 0.4f, size * 0.22f), Vec3(0), false);
    addVisual(at, "Arm", PrimitiveMesh::Capsule, plain(t.propA), Vec3(-size * 0.32f, size * 0.85f, 0), Vec3(size * 0.2f, size * 0.3f, size * 0.2f), Vec3(0), false);
    addVisual(at, "Flower", PrimitiveMesh::Sphere, plain(t.propB), Vec3(0, size * 2.0f, 0), Vec3(size * 0.2f), Vec3(0), false);
}

void addFlag(engine::GameObject& at, const StadiumTheme& t, float size, bool pennant) {
    addVisual(at, "Pole", PrimitiveMesh::Cylinder, plain(Color::hex(0xe8e8e8)), Vec3(0, size, 0), Vec3(0.12f, size, 0.12f), Vec3(0), false);
    if (pennant)
        addVisual(at, "Pennant", PrimitiveMesh::Cone, plain(t.propA), Vec3(size * 0.4f, size * 1.8f, 0), Vec3(size * 0.35f, size * 0.8f, 0.05f),
                  Vec3(0, 0, -90), false);
    else
        addVisual(at, "Cloth", PrimitiveMesh::Cube, plain(t.propA), Vec3(size * 0.45f, size * 1.75f, 0), Vec3(size * 0.9f, size * 0.5f, 0.05f),
                  Vec3(0), false);
    // Drawn for both shapes. It lies 0.03 towards -z, so its front stands out from the cloth there
    // while its back stays hidden inside.
    addVisual(at, "Stripe", PrimitiveMesh::Cube, plain(t.propB), Vec3(size * 0.45f, size * 1.75f, -0.03f), Vec3(size * 0.9f, size * 0.14f, 0.05f),
              Vec3(0), false);
}

void addBalloons(engine::GameObject& at, const StadiumTheme& t, float size) {
    for (int i = 0; i < 3; ++i) {
        const float x = size * 0.5f * static_cast<float>(i - 1);
        // The middle balloon floats higher, at 3 times size against 2.6 for the outer two.
        const float y = size * (2.6f + 0.4f * static_cast<float>(i % 2));
        // Centred halfway between the prop's foot and the balloon and as long as the balloon is
        // high; the outer strings lean outwards to meet theirs.
        addVisual(at, "String", PrimitiveMesh::Cylinder, plain(Color::hex(0xf0f0f0)), Vec3(x * 0.5f, y * 0.5f, 0), Vec3(0.03f, y * 0.5f, 0.03f),
                  Vec3(0, 0, -8.0f * static_cast<float>(i - 1)), false);
        addVisual(at, "Balloon", PrimitiveMesh::Sphere, glowing(i % 2 ? t.propB : t.propA, 0.2f), Vec3(x, y, 0),
                  Vec3(size * 0.55f, size * 0.65f, size * 0.55f), Vec3(0), false);
    }
}

void addLantern(engine::GameObject& at, const StadiumTheme& t, float size) {
    addVisual(at, "Post", PrimitiveMesh::Cylinder, plain(Color::hex(0x3a3f47)), Vec3(0, size, 0), Vec3(0.15f, size, 0.15f), Vec3(0), false);
    addVisual(at, "Lamp", PrimitiveMesh::Sphere, glowing(t.propA, 0.9f), Vec3(0, size * 2.05f, 0), Vec3(size * 0.45f), Vec3(0), false);
    addVisual(at, "Cap", PrimitiveMesh::Cone, plain(t.propB), Vec3(0, size * 2.25f, 0), Vec3(size * 0.55f, size * 0.3f, size * 0.55f), Vec3(0), false);
}

void addRock(engine::GameObject& at, const StadiumTheme& t, float size) {
    // Both stones reach below the ground, so they look bedded in it instead of resting on a point.
    addVisual(at, "Rock", PrimitiveMesh::Sphere, plain(t.propA), Vec3(0, size * 0.3f, 0), Vec3(size * 1.6f, size * 0.9f, size * 1.2f), Vec3(0, 20, 8), false);
    addVisual(at, "Rock", PrimitiveMesh::Sphere, plain(t.propB), Vec3(size * 0.9f, size * 0.2f, 0.3f), Vec3(size * 0.9f, size * 0.6f, size * 0.8f), Vec3(0, -15, 0), false);
}

void addProp(engine::GameObject& at, const StadiumTheme& t, float size) {
    // There is no default case: a new Props value draws nothing until it is given one here.
    switch (t.props) {
        case Props::Trees: addTree(at, t, size, false); break;
        case Props::Pines: addTree(at, t, size, true); break;
        case Props::Palms: addPalm(at, t, size); break;
        case Props::Snowmen: addSnowman(at, t, size * 0.8f); break;
        case Props::Cacti: addCactus(at, t, size); break;
        case Props::Flags: addFlag(at, t, size, false); break;
        case Props::Pennants: addFlag(at, t, size, true); break;
        case Props::Balloons: addBalloons(at, t, size * 0.8f); break;
        case Props::Lanterns: addLantern(at, t, size); break;
        case Props::Rocks: addRock(at, t, size); break;
    }
}

// Props in the gaps beside the goal, between the boards and the stand, where the camera
// sees them in every round.
void addProps(engine::GameObject& parent, const StadiumTheme& theme) {
    const Vec3 spots[] = {{-9, 0, 35}, {9, 0, 35}, {-12.5f, 0, 35.6f}, {12.5f, 0, 35.6f}, {-16, 0, 36}, {16, 0, 36}};
    int i = 0;
    for (const Vec3& spot : spots) {
        // The turn grows by 37 degrees per prop and the size cycles through 2.4, 2.8 and 3.2, so
        // the two props of a left and right pair differ.
        engine::GameObject& at = makeChild(parent, "Prop", spot, Vec3(0, 37.0f * static_cast<float>(i), 0));
        addProp(at, theme, 2.4f + 0.4f * static_cast<float>(i % 3));
        ++i;
    }
}

// Little flags along the top of the stand behind the goal, against the sky.
void addRimFlags(engine::GameObject& parent, const StadiumTheme& theme, float rimHeight) {
    // The back edge of the top tier, where the back wall begins.
    const float z = layout::kGoalLineZ + layout::kGoalDepth + 7 + kTierDepth * kTiers;
    // Seven flags, 8 apart, from x = -24 to 24, inside the 64 wide stand.
    for (int i = -3; i <= 3; ++i) {
        engine::GameObject& flag = makeChild(parent, "RimFlag", Vec3(8.0f * static_cast<float>(i), rimHeight, z));
        addVisual(flag, "Pole", PrimitiveMesh::Cylinder, plain(Color::hex(0xe8e8e8)), Vec3(0, 1.5f, 0), Vec3(0.1f, 1.5f, 0.1f),
                  Vec3(0), false);
        addVisual(flag, "Cloth", PrimitiveMesh::Cube, glowing((i % 2) ? theme.bannerA : theme.bannerB, 0.2f), Vec3(0.8f, 2.5f, 0),
                  Vec3(1.6f, 0.9f, 0.05f), Vec3(0), false);
    }
}

}  // namespace

void buildStadium(engine::GameObject& parent, const StadiumTheme& theme) {
    // Makes a new object on each call and removes nothing, so a second call under the same parent
    // adds a second stadium.
    engine::GameObject& stadium = makeChild(parent, "Stadium");
    const float behindGoal = layout::kGoalLineZ + layout::kGoalDepth + 7;
    // Open behind the goal, so the sky shows over it.
    addStand(stadium, "StandBehindGoal", Vec3(0, 0, behindGoal), 0, 64, theme, false);
    // The yaw turns the stand's +z outwards, so the tiers rise away from the pitch on both sides,
    // and the width of 56 runs along world z from -18 to 38.
    addStand(stadium, "StandLeft", Vec3(-25, 0, 10), -90, 56, theme, true);
    addStand(stadium, "StandRight", Vec3(25, 0, 10), 90, 56, theme, true);
    addBoards(stadium, theme);
    addBanners(stadium, theme);
    // 8.8, the wall height addStand uses for an open stand; if the two sums drift apart, the flags
    // float or sink.
    addRimFlags(stadium, theme, kTierHeight * kTiers + kOpenWallLift);
    // Just inside the view's edges, standing behind the stand.
    addFloodlight(stadium, Vec3(-14, 0, behindGoal + kTierDepth * kTiers + 2), theme);
    // 2 behind the back edge of the tiers, clear of the back wall, which is 0.4 thick.
    addFloodlight(stadium, Vec3(14, 0, behindGoal + kTierDepth * kTiers + 2), theme);
    // The plane mesh is 10 by 10, so this covers 140 by 140. It lies 0.02 below zero so that
    // surfaces at height 0 show over it without flickering.
    addVisual(stadium, "Grass", PrimitiveMesh::Plane, plain(theme.ground), Vec3(0, -0.02f, 10), Vec3(14, 1, 14), Vec3(0), false);
    addProps(stadium, theme);
}

}  // namespace scenes
