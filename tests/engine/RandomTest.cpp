// The seeded generator: the same seed gives the same draws on every machine, and both draw
// kinds stay inside their ranges, edge cases included.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <set>
#include <vector>

using namespace engine;

namespace {

// Reseeds the shared generator first, so the draws depend only on the seed and not on what an
// earlier test consumed.
std::vector<uint64_t> firstDraws(uint64_t seed, int n) {
    Random::seed(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::next());
    return out;
}

}  // namespace

// Published xoshiro256** over a splitmix64-filled state: a standard library or platform change
// must not change a replay.
TEST(Random, MatchesTheReferenceGenerator) {
    // Seed 0 is the telling case: xoshiro never leaves an all-zero state, so the splitmix64 fill
    // has to turn even a zero seed into non-zero words.
    EXPECT_EQ(firstDraws(0, 3),
              (std::vector<uint64_t>{0x99ec5f36cb75f2b4ULL, 0xbf6e1f784956452aULL, 0x1a5f849d4933e6e0ULL}));
    EXPECT_EQ(firstDraws(42, 3),
              (std::vector<uint64_t>{0x15780b2e0c2ec716ULL, 0x6104d9866d113a7eULL, 0xae17533239e499a1ULL}));
}

TEST(Random, SameSeedGivesSameMixedDraws) {
    // Interleaves the three draw kinds, so a kind that consumed a varying amount of generator
    // output would shift the values after it. Ints and floats convert to double exactly, so the
    // vectors can be compared with plain equality.
    const auto draw = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(Random::range(-50, 50));
            out.push_back(Random::range(-2.5f, 7.5f));
            out.push_back(Random::value());
        }
        return out;
    };
    EXPECT_EQ(draw(1234), draw(1234));
    EXPECT_NE(draw(1234), draw(1235));
    Random::seed(99);
    EXPECT_EQ(Random::currentSeed(), 99u);
}

struct IntCase {
    int min, max;
};

TEST(Random, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    const IntCase cases[] = {{0, 10},  {-5, 5},   {-10, -3}, {0, 1},  {-1, 0},
                             {7, 7},   {7, 3},    {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX},
                             {INT_MIN, INT_MIN + 3}};
    Random::seed(7);
    for (const IntCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int v = Random::range(c.min, c.max);
            // An empty or reversed range such as {7, 7} or {7, 3} yields min instead of failing.
            if (c.max <= c.min) {
                ASSERT_EQ(v, c.min);
            } else {
                ASSERT_GE(v, c.min);
                ASSERT_LT(v, c.max);
            }
            seen.insert(v);
        }
        // Widened before subtracting: INT_MAX - INT_MIN is 4294967295, which overflows an int.
        const long long span = static_cast<long long>(c.max) - c.min;
        if (span > 0 && span <= 20) {
            EXPECT_EQ(static_cast<long long>(seen.size()), span);
        }
        // With about 4.29 billion possible values, 20000 draws should hardly repeat, so fewer than
        // 19001 distinct ones means lost bits.
        if (span > 1000000) {
            EXPECT_GT(seen.size(), 19000u);  // wide ranges do not collapse
        }
    }
}

TEST(Random, IntegerRangeIsEvenlySpread) {
    Random::seed(11);
    int counts[6] = {};
    const int n = 600000;
    for (int i = 0; i < n; ++i) ++counts[Random::range(0, 6)];
    // Expects 100000 per bucket, give or take 2000. The standard deviation is about 289, so an
    // even generator stays well inside.
    for (const int c : counts) EXPECT_NEAR(c, n / 6, n / 6 * 0.02);
}

struct FloatCase {
    float min, max;
};

TEST(Random, FloatRangeIsInclusiveAndStaysInside) {
    const FloatCase cases[] = {{0, 1},  {-3, -1}, {2, 2},  {5, 1},  {-0.001f, 0.001f},
                               {-FLT_MAX, FLT_MAX}, {1e-30f, 2e-30f}};
    Random::seed(5);
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.min << ", " << c.max << "]");
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Both start at the opposite end, so draws inside the range pull them outwards.
        float smallest = hi, largest = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            smallest = std::min(smallest, v);
            largest = std::max(largest, v);
        }
        // The draws reach both ends of the range (within 0.1 % of its width).
        const double width = static_cast<double>(hi) - lo;
        // Computed in double because the width of -FLT_MAX to FLT_MAX does not fit a float. For
        // {2, 2} the width is 0, so the draws must equal 2 exactly.
        EXPECT_LE(smallest - static_cast<double>(lo), width * 1e-3);
        EXPECT_LE(static_cast<double>(hi) - largest, width * 1e-3);
    }
}

TEST(Random, UnitValueAveragesOneHalf) {
    Random::seed(3);
    double sum = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) sum += Random::value();
    // The mean of 200000 uniform draws has a standard deviation near 0.00065, far below the
    // tolerance.
    EXPECT_NEAR(sum / n, 0.5, 0.005);
}
