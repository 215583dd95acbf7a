// The autoplay bot: plays the player's side of a match the way a person's finger would.
//
// It waits for the match to start, for each fresh ball and for the round glides, thinks for a
// moment, picks an aim point in the goal mouth (seeded spread, now and then wide of a post,
// sometimes the side away from the keeper, sometimes within its reach, as players do, and
// now and then carelessly straight through an obstacle or pyramid in the way, and one stroke
// in four through a target figure at the goal for its 2 points), aims that far upwind of it
// as the wind shown on the screen ("Txt_Wind") says, projects the
// stroke from the ball to that point through the camera and then presses, drags
// and releases "Fire1" through engine::Input over several frames. It never touches game state
// directly. Call tick() once per frame before the engine samples input.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <optional>
#include <vector>

class FlowBot;

namespace engine {
class GameObject;
class Camera;
class Engine;
}

class AutoplayBot {
public:
    explicit AutoplayBot(uint64_t seed);
    void tick();
    // Ticks the bot in every frame of `eng` before input is sampled, while the match scene
    // runs, and `flow` (if given) in every frame, for the controls outside the match. Both
    // must outlive the hook; clear eng.beforeInputSample to detach them.
    void attach(engine::Engine& eng, FlowBot* flow = nullptr);
    int strokes() const { return strokes_; }

private:
    enum class Phase { Waiting, Thinking, Drawing };
    bool readyForStroke() const;
    void planStroke(const engine::Camera& cam);
    engine::Vec3 pickAim() const;
    // The wind as the screen shows it: the number in "Txt_Wind", 0 while none is shown.
    static float readWind();
    std::optional<float> AimThroughFigure(float mouthZ) const;
    std::optional<engine::Vec3> AimThroughTarget() const;
    double uniform(double lo, double hi) const;

    mutable uint64_t rng_;
    Phase phase_ = Phase::Waiting;
    double thinkUntil_ = 0;
    std::vector<engine::Vec2> stroke_;  // screen points, one per frame
    size_t strokeIndex_ = 0;
    engine::Ref<engine::GameObject> lastBall_;
    int strokes_ = 0;
};
