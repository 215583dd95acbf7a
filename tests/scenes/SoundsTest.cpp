// The synthesised clips: audible, never clipping when a few overlap, free of clicks at their
// ends, the music loop seamless, and the same clip on every run.
#include "scenes/Sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using scenes::sounds::Clip;

struct ClipCase {
    const char* name;
    std::function<Clip()> make;
    float minSeconds, maxSeconds;
};

const ClipCase kClips[] = {
    {"tick", scenes::sounds::countdownTick, 0.05f, 0.3f},  {"go", scenes::sounds::goWhistle, 0.3f, 1.0f},
    {"music", scenes::sounds::music, 4.0f, 16.0f},          {"goal", scenes::sounds::goalCheer, 1.0f, 3.0f},
    {"hit", scenes::sounds::hit, 0.1f, 0.5f},               {"win", scenes::sounds::winFanfare, 1.0f, 3.0f},
    {"loss", scenes::sounds::lossSting, 1.0f, 3.0f},        {"kick", scenes::sounds::kick, 0.05f, 0.3f},
};

class Sounds : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Sounds, ClipIsAudibleCleanAndShort) {
    const Clip clip = GetParam().make();
    ASSERT_TRUE(clip);
    EXPECT_EQ(GetParam().name, clip->name);
    EXPECT_GE(clip->length(), GetParam().minSeconds);
    EXPECT_LE(clip->length(), GetParam().maxSeconds);
    float peak = 0;
    double sum = 0;
    for (float s : clip->samples) {
        ASSERT_TRUE(std::isfinite(s));
        peak = std::max(peak, std::abs(s));
        sum += s;
    }
    EXPECT_GT(peak, 0.5f);
    EXPECT_LE(peak, 0.8f);
    EXPECT_LT(std::abs(sum / static_cast<double>(clip->samples.size())), 0.02) << "a DC offset thumps";
    // No click where the clip starts or stops (for the loop: where it wraps round).
    EXPECT_LT(std::abs(clip->samples.front()), 0.02f);
    EXPECT_LT(std::abs(clip->samples.back()), 0.02f);
}

TEST_P(Sounds, TheSameClipOnEveryRun) {
    EXPECT_EQ(GetParam().make()->samples, GetParam().make()->samples);
}

INSTANTIATE_TEST_SUITE_P(AllCues, Sounds, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

}  // namespace
