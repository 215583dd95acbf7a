/*
 * Randomises the middle and last points of an opponent's flight, taking the height range from a
 * table keyed by environment.
 */
#include "shot/SetBallPath.h"

#include "engine/Random.h"
#include "shot/MatchRules.h"

namespace {

constexpr float kSideReach = 2;

struct LevelBand {
    int upTo;  // last environment of the band
    SetBallPath::HeightRange heights;
};
constexpr LevelBand kBands[] = {
    {5, {1, 5}}, {10, {0.8f, 4}}, {15, {0.7f, 3}}, {20, {0.65f, 2.8f}}, {25, {0.6f, 2.6f}}, {30, {0.55f, 2.55f}},
};
constexpr SetBallPath::HeightRange kBeyondBands{0.5f, 2.5f};

}  // namespace

// The first band whose upper end reaches the number wins, so kBands must stay in ascending order:
// 7 skips the band up to 5 and gets 0.8 to 4, while 31 passes them all and gets 0.5 to 2.5.
std::optional<SetBallPath::HeightRange> SetBallPath::HeightRangeFor(int levelNumber) {
    if (levelNumber < 0) return std::nullopt;
    for (const LevelBand& band : kBands)
        if (levelNumber <= band.upTo) return band.heights;
    return kBeyondBands;
}

void SetBallPath::SetPath() {
    const engine::Vec3 middle = M_Point->position();
    const engine::Vec3 last = L_Point->position();
    // Drawn once for both points, so they go to the same side before wind.
    const float side = engine::Random::range(0, 2) == 1 ? kSideReach : -kSideReach;

    float height = last.y;
    const MatchLevels* levels = MatchLevels::current();
    if (const auto range = HeightRangeFor(levels ? levels->Environment() : 0))
        height = engine::Random::range(range->low, range->high);

    M_Point->setPosition(engine::Vec3(engine::Random::range(0.0f, side), middle.y, middle.z));
    L_Point->setPosition(engine::Vec3(engine::Random::range(0.0f, side) + WindIntensity, height, last.z));
}
