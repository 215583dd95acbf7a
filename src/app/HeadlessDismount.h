// The "Dismount" scene run headless with a fixed 1/60 s frame, for `frames` frames or, by
// default, 30 s of game time; with `autoplay` the DismountBot taps and gets the figure up.
// Ends with one line on stdout: the taps, get-ups and the score.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

inline constexpr int kDismountDefaultFrames = 30 * 60;

struct DismountRun {
    int taps = 0;
    int getUps = 0;
    int score = 0;
};

// False when the scene cannot be loaded.
bool runHeadlessDismount(engine::Engine& eng, bool autoplay, int frames, DismountRun& out);
