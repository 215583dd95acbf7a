// The process's one seedable random generator (xoshiro256** seeded through splitmix64), so
// that the same seed gives the same match on every machine and standard library.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(uint64_t s);
    static uint64_t currentSeed() { return seed_; }
    static int range(int minInclusive, int maxExclusive);    // [min, max); min when max <= min
    static float range(float minInclusive, float maxInclusive);  // [min, max]
    static float value() { return range(0.0f, 1.0f); }
    static uint64_t next();

private:
    static uint64_t seed_;
    static uint64_t s_[4];
};

}  // namespace engine
