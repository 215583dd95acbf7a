/*
 * Builds ten ready-made stadium environments from one table of colours and switches on the first.
 * themes() supplies a row per level, buildLevelEnvironments makes a child of "_Level" for each
 * row, and buildEnvironment copies the row's sky, fog, light and grass into an EnvironmentLook and
 * passes the rest to buildStadium. The pitch is not built here: one renderer is shared by all the
 * environments, each of which carries its own grass colours for it.
 */
#include "scenes/LevelEnvironments.h"

#include "scenes/EnvironmentLook.h"
#include "scenes/SceneKit.h"
#include "scenes/Stadium.h"

#include <array>
#include <string>

namespace scenes {
namespace {

// One row of the table. The rows are brace-initialised by position, so the field order here must
// match them. Sky, fog and grass are packed 0xRRGGBB values converted when the level is built,
// while ambient and sun are given as float channels.
struct EnvironmentTheme {
    const char* name;
    uint32_t skyTop, skyHorizon, fog;
    Color ambient, sun;
    // Points the way the light travels, so y is negative in each row. The vectors are not unit
    // length. A small y against x and z gives a low sun: {0.8, -0.35, 0.4} comes in at about 21
    // degrees above the ground, {-0.3, -1, 0.5} at about 60.
    Vec3 sunDirection;
    uint32_t grass, grassStripe;
    StadiumTheme stadium;
};

Color c(uint32_t rgb) { return Color::hex(rgb); }

// Lets a table row give its stadium as plain hex numbers. Twelve of the arguments are
// interchangeable integers, so two swapped colours still compile; keep the order the same in the
// signature, the return and the rows.
StadiumTheme stadium(uint32_t standA, uint32_t standB, uint32_t seats, uint32_t bannerA, uint32_t bannerB, uint32_t roof,
                     uint32_t boardA, uint32_t boardB, uint32_t lamp, float glow, Props props, uint32_t propA,
                     uint32_t propB, uint32_t ground) {
    return {c(standA), c(standB), c(seats), c(bannerA), c(bannerB), c(roof), c(boardA), c(boardB), c(lamp), glow,
            props, c(propA), c(propB), c(ground)};
}

// A row's position is its level number, so reordering rows changes which stadium a stored level
// means. The array size is fixed by kLevelEnvironmentCount: an extra row fails to compile, but a
// missing one compiles and leaves a last entry with a null name, which must not reach the string
// building below.
std::array<EnvironmentTheme, kLevelEnvironmentCount> themes() {
    // The outer braces are for std::array and the inner ones for the array it holds.
    return {{
        {"SunnyStadium", 0x3d8fe0, 0xcfe9ff, 0xcfe9ff, {0.5f, 0.52f, 0.58f}, {1, 0.97f, 0.9f}, {-0.3f, -1, 0.5f},
         0x4cb54a, 0x43a343,
         stadium(0x2f5fb3, 0x3c74cc, 0x1e3f7a, 0xff5a5a, 0xffe066, 0xe9eef5, 0xffcc00, 0x1f7ae0, 0xffffff, 0.2f,
                 Props::Trees, 0x3f9b3a, 0x7a5230, 0x3f9a40)},
        {"SunsetCup", 0xff7e5f, 0xffd29a, 0xffc48a, {0.6f, 0.48f, 0.45f}, {1, 0.75f, 0.5f}, {0.8f, -0.35f, 0.4f},
         0x5aa84a, 0x4f9a42,
         stadium(0x6b3fa0, 0x8451c0, 0x3b2360, 0xff9a3c, 0xffffff, 0x2b1d3a, 0xff6a3d, 0xffd24a, 0xffd9a0, 0.6f,
                 Props::Palms, 0x2f8a4a, 0x8a5a32, 0x4f9140)},
        {"NightLights", 0x0b1636, 0x28407a, 0x1d2c55, {0.3f, 0.33f, 0.45f}, {0.8f, 0.85f, 1}, {0, -1, 0.35f},
         0x2f8f3e, 0x287f36,
         stadium(0x2c3340, 0x394252, 0x161a22, 0x3fe0ff, 0xff4fd8, 0x1a1f29, 0x00e5ff, 0xff2bd6, 0xfff6d8, 1.0f,
                 Props::Lanterns, 0xffe08a, 0x2a2a2a, 0x1f5a2a)},
        {"WinterCup", 0x9fc4e6, 0xeef6ff, 0xe6f0fa, {0.62f, 0.66f, 0.72f}, {0.95f, 0.97f, 1}, {-0.2f, -1, 0.6f},
         0x6cb56a, 0x79c077,
         stadium(0xd9e6f2, 0xb8cde0, 0x7e94ab, 0xe0312f, 0xffffff, 0x8fa9c4, 0xe0312f, 0xffffff, 0xffffff, 0.3f,
                 Props::Snowmen, 0xd8312f, 0x222222, 0xe8f0f6)},
        {"DesertDerby", 0x4aa3df, 0xf6e0b0, 0xf0d9a8, {0.62f, 0.56f, 0.46f}, {1, 0.92f, 0.75f}, {-0.5f, -1, 0.35f},
         0x6fae4a, 0x64a142,
         stadium(0xd9a25b, 0xc48a46, 0x8a5a2b, 0x1fb5aa, 0xffffff, 0xf2e2c2, 0x1aa39a, 0xe8552b, 0xfff2d0, 0.2f,
                 Props::Cacti, 0x3f8f4a, 0xff5fa0, 0xe0c28a)},
        {"AutumnLeague", 0x6e9fc9, 0xf2d9b8, 0xe8cfae, {0.56f, 0.5f, 0.45f}, {1, 0.88f, 0.72f}, {0.4f, -0.8f, 0.5f},
         0x5c9e3e, 0x528f37,
         stadium(0x8c2f39, 0xa63d40, 0x4a1a20, 0xffc23f, 0x8a5a2b, 0x3d2b24, 0xff9f1c, 0x2ec4b6, 0xffe8c0, 0.3f,
                 Props::Pennants, 0xe0782a, 0x5b3a22, 0x8a9a3a)},
        {"NeonArena", 0x2a0845, 0x6441a5, 0x4a2a7a, {0.42f, 0.35f, 0.55f}, {0.9f, 0.75f, 1}, {0.2f, -1, 0.4f},
         0x2fae6a, 0x27995d,
         stadium(0x1c1330, 0x2b1c4a, 0x0e0a1a, 0xff3fa4, 0x3ff2ff, 0x120b22, 0xff00a8, 0x00ffd5, 0xff8cf0, 1.0f,
                 Props::Balloons, 0xff3fa4, 0x3ff2ff, 0x1e6b45)},
        {"SpringMeadow", 0x7cc4f5, 0xe8fbff, 0xdff4f0, {0.55f, 0.58f, 0.55f}, {1, 1, 0.92f}, {-0.3f, -1, 0.35f},
         0x5cc85a, 0x51b74f,
         stadium(0x3aa655, 0xe8f5e8, 0x237a3a, 0xffe14d, 0xff7ab8, 0xffffff, 0xff6fa8, 0x6fd3ff, 0xffffff, 0.2f,
                 Props::Flags, 0xffcf3f, 0xff6fa8, 0x58b450)},
        {"MountainPass", 0x5b8cc0, 0xd7e3ea, 0xc8d6de, {0.5f, 0.54f, 0.58f}, {0.98f, 0.98f, 0.95f}, {-0.6f, -1, 0.35f},
         0x4aa04c, 0x419145,
         stadium(0x56606e, 0x6b7684, 0x2f3640, 0xff8a3d, 0x3d8bff, 0x2f3640, 0xffb000, 0x0057b8, 0xf0f4ff, 0.35f,
                 Props::Pines, 0x2d6b3f, 0x5a3d28, 0x6c8f56)},
        {"StormFinal", 0x3b4a5a, 0x9aa7b2, 0x8e9aa5, {0.45f, 0.47f, 0.5f}, {0.8f, 0.82f, 0.85f}, {0.1f, -1, 0.35f},
         0x3f8e45, 0x377f3d,
         stadium(0xb3202a, 0x2a2d33, 0x15171b, 0xffffff, 0xe01e37, 0x1e2228, 0xffffff, 0xe01e37, 0xe8f0ff, 0.8f,
                 Props::Rocks, 0x7d838a, 0x5d6369, 0x4c6b45)},
    }};
}

void buildEnvironment(engine::GameObject& level, const EnvironmentTheme& t, const engine::Ref<engine::MeshRenderer>& pitch) {
    auto* look = level.addComponent<EnvironmentLook>();
    look->skyTop = c(t.skyTop);
    look->skyHorizon = c(t.skyHorizon);
    look->fogColor = c(t.fog);
    look->ambient = t.ambient;
    look->sunColor = t.sun;
    look->sunDirection = t.sunDirection;
    // Each look refers to the same renderer, so changing the pitch object itself affects all ten
    // environments.
    look->pitch = pitch;
    look->grass = c(t.grass);
    look->grassStripe = c(t.grassStripe);
    buildStadium(level, t.stadium);
}

}  // namespace

engine::Transform& buildLevelEnvironments(engine::Scene& scene, const engine::Ref<engine::MeshRenderer>& pitch) {
    engine::GameObject& root = makeObject(scene, "_Level", nullptr);
    int index = 0;
    // The temporary array lives until the loop ends. Nothing may keep a reference to t beyond
    // that; buildEnvironment copies the colour values out.
    for (const EnvironmentTheme& t : themes()) {
        // Gives names such as "Level0_SunnyStadium", with the same number as the table row.
        engine::GameObject& level = makeChild(root, "Level" + std::to_string(index) + "_" + t.name);
        buildEnvironment(level, t, pitch);
        // The match activates the one it plays in; until then only the first shows.
        level.setActive(index == 0);
        ++index;
    }
    // The children were added in table order, so a level number can serve as a child index.
    return root.transform();
}

}  // namespace scenes
