// The autoplay bot: plays the player's side of a match the way a person's finger would.
//
// It waits for the match to start, for each fresh ball and for the round glides, thinks for a
// moment, picks an aim point (seeded spread: mostly in the goal mouth, sometimes the side away
// from the keeper, sometimes within its reach, now and then wide of a post or over the bar,
// now and then carelessly straight through an obstacle or pyramid in the way, and one stroke
// in four through a target figure at the goal for its 2 points), aims that far upwind of it
// as the wind shown on the screen ("Txt_Wind") says, projects the stroke from the ball to that
// point through the camera and then presses, drags and releases "Fire1" through engine::Input
// over several frames. It never touches game state
// directly. Call tick() once per frame before the engine samples input.
//
// Its skill (BotSkill, 0 to 1) says how often it misses by its own fault and how long it thinks:
// the default plays like a decent player, who wins most matches against the opponents and
// loses some (docs/playing.md, "The autoplay bot").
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

// How the bot's strokes go wrong, from its skill: 1 never misses by its own fault and thinks
// briefly; 0 misses often and dawdles. Each share is of all strokes (the careless one of the
// strokes with a figure in the way); the rest aim into the goal mouth.
struct BotSkill {
    static constexpr double kDefault = 0.25;
    static constexpr double kGainPerWin = 0.075;
    double level = kDefault;

    // A player who has won `totalLevel` matches (the stored level) has played that many and
    // plays better: the default at first, up to 1 from ten wins on. The opponents get better
    // with the stored level too.
    static BotSkill ofPlayer(int totalLevel);
    // `level` when one is given; none: the player's skill at the stored "TotalLevel".
    static BotSkill given(std::optional<double> level);

    double carelessShare() const;  // straight and low through the figure in the way
    double highShare() const;      // over the bar
    double wideShare() const;      // wide of a post
    double keeperShare() const;    // within the keeper's reach: a save, or a knock-over
    double thinkMin() const;       // seconds from a fresh ball to the press
    double thinkMax() const;
};

class AutoplayBot {
public:
    explicit AutoplayBot(uint64_t seed, BotSkill skill = {});
    void tick();
    // Ticks the bot in every frame of `eng` before input is sampled, while the match scene
    // runs, and `flow` (if given) in every frame, for the controls outside the match. Both
    // must outlive the hook; clear eng.beforeInputSample to detach them.
    void attach(engine::Engine& eng, FlowBot* flow = nullptr);
    int strokes() const { return strokes_; }
    const BotSkill& skill() const { return skill_; }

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
    BotSkill skill_;
    Phase phase_ = Phase::Waiting;
    double thinkUntil_ = 0;
    std::vector<engine::Vec2> stroke_;  // screen points, one per frame
    size_t strokeIndex_ = 0;
    engine::Ref<engine::GameObject> lastBall_;
    int strokes_ = 0;
};
