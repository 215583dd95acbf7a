// Game time. `time` is scaled game time, `deltaTime` the scaled length of this frame,
// `fixedDeltaTime` the physics step (0.02 s of game time), `timeScale` the global time scale
// (0.8 during a slow-motion shot), `unscaledTime` real time since the engine started.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float time() { return static_cast<float>(time_); }
    static double timeAsDouble() { return time_; }
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float unscaledTime() { return static_cast<float>(unscaledTime_); }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s);  // traced when it changes
    static int64_t frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }

    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;  // cap of one frame's scaled time

private:
    friend class Engine;
    friend class Scene;
    static void reset();
    static double time_;
    static double unscaledTime_;
    static float deltaTime_;
    static float unscaledDeltaTime_;
    static float timeScale_;
    static int64_t frameCount_;
    static bool inFixedStep_;
};

}  // namespace engine
