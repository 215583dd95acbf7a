// The "Dismount" scene run headless with a fixed 1/60 s frame, for `frames` frames or, by
// default, 30 s of game time; with `autoplay` the DismountBot taps and gets the figure up.
// Ends with one line on stdout: the taps, get-ups and the score.
#pragma once

#include <functional>

namespace engine {
class Engine;
}

inline constexpr int kDismountDefaultFrames = 30 * 60;

struct DismountRun {
    int taps = 0;
    int getUps = 0;
    int score = 0;
};

struct DismountOptions {
    bool autoplay = true;
    int frames = -1;  // -1: kDismountDefaultFrames
    std::function<void()> afterFrame;  // observers (tests, benchmarks)
};

// False when the scene cannot be loaded.
bool runHeadlessDismount(engine::Engine& eng, const DismountOptions& options, DismountRun& out);
