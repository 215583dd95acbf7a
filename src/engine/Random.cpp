/*
 * Turns one process-wide 256-bit state into integers and floats: seed() rebuilds the state, next()
 * advances it, and both range() overloads draw from next(), so a draw by one caller shifts what
 * later callers get. An integer draw takes no step for an empty range and may take several
 * otherwise; a float draw takes one.
 */
#include "engine/Random.h"

#include <algorithm>

namespace engine {

namespace {

// splitmix64 spreads any seed (0 included) over the 256-bit xoshiro state.
constexpr uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Replays the sequence from the seed for each word, so it keeps no state and the initial s_ is a
// compile-time constant, ready before other static objects draw from it.
constexpr uint64_t stateWord(uint64_t seed, int index) {
    uint64_t x = seed;
    uint64_t word = 0;
    for (int i = 0; i <= index; ++i) word = splitmix64(x);
    return word;
}

constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

uint64_t Random::seed_ = 0;
uint64_t Random::s_[4] = {stateWord(0, 0), stateWord(0, 1), stateWord(0, 2), stateWord(0, 3)};

void Random::seed(uint64_t s) {
    seed_ = s;
    for (int i = 0; i < 4; ++i) s_[i] = stateWord(s, i);
}

// xoshiro256** (Blackman and Vigna).
uint64_t Random::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the full int range spans 2^32 - 1, which int cannot hold.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejecting the short top end of the 64-bit range keeps every value equally likely.
    const uint64_t threshold = (0 - span) % span;
    // For a span of 6 the threshold is 2^64 mod 6 = 4, so draws 0 to 3 are redrawn.
    uint64_t r = next();
    while (r < threshold) r = next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::range(float minInclusive, float maxInclusive) {
    // 24 random bits over 2^24 - 1 steps reach both ends exactly.
    const double unit = static_cast<double>(next() >> 40) / static_cast<double>((1u << 24) - 1);
    const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit;
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    // Rounding to float may step past a bound, and the bounds may come reversed.
    return std::clamp(static_cast<float>(value), lo, hi);
}

}  // namespace engine
