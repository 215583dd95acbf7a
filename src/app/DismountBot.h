// The autoplay bot of the "Dismount" scene: taps the standing figure's chest through
// engine::Input (pointer on the chest's screen point, "Fire1" down, up on the next frame),
// presses space once the figure has lain for a while, and taps again once it is back at the
// top of the stairs. It only reads the scene to aim; it changes nothing in it.
#pragma once

class DismountBot {
public:
    // Call once per frame before the engine samples input, while the Dismount scene runs.
    void tick();
    int taps() const { return taps_; }
    int getUps() const { return getUps_; }

private:
    enum class Phase { Waiting, Tapping, Lying, GettingUp };
    bool tapFigure();

    Phase phase_ = Phase::Waiting;
    double phaseStart_ = -1;
    int taps_ = 0;
    int getUps_ = 0;
};
