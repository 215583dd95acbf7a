// KeeperRecord: what the goalkeepers have done to each competitor's shots since it was last
// cleared — knock-overs and shots blocked by the gloves, indexed by Competitor. The keepers
// add to it; the headless summary reads it and clears it when a match starts.
#pragma once

#include <array>

namespace engine {
class GameObject;
}

struct KeeperRecord {
    std::array<int, 3> knockOvers{};
    std::array<int, 3> blocks{};

    static KeeperRecord& current();
    void clear() { *this = {}; }
    // One more of `tally` for the competitor whose ball `ball` is (balls of nobody's: none).
    static void count(std::array<int, 3>& tally, const engine::GameObject& ball);
};
