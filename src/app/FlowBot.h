// Presses the controls between matches the way a player would: PLAY in the menu, CONTINUE on
// the result panel a moment after it shows, CLAIM on the progression screen, GREAT! on the
// map-unlocked pop-up once it has opened, then CONTINUE. A press is the pointer put on the
// control's centre, "Fire1" down for one frame and up on the next, where the release clicks
// the control as the window's input does. It never touches game state directly. Call tick()
// once per frame before the engine samples input.
#pragma once

#include "engine/Math.h"

#include <optional>
#include <string>

namespace engine {
class Engine;
}

class FlowBot {
public:
    void tick();
    // The control this bot would press now, if any (by object name).
    std::optional<std::string> nextControl() const;

private:
    std::optional<engine::Vec2> pressing_;  // a press whose release comes next frame
    std::string scene_;                     // where the controls below were seen
    double sceneSince_ = 0;                 // game time the scene came in
    double resultSince_ = -1;               // game time the result panel came up
};
