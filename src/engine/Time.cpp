/*
 * Holds the engine clock's shared state, with its scale setter and its reset.
 */
#include "engine/Time.h"

#include "engine/Trace.h"


namespace engine {

double Time::time_ = 0;
double Time::unscaledTime_ = 0;
float Time::deltaTime_ = 0;
float Time::unscaledDeltaTime_ = 0;
float Time::timeScale_ = 1;
int64_t Time::frameCount_ = 0;
bool Time::inFixedStep_ = false;

void Time::setTimeScale(float s) {
    // Clamped before the comparison, so passing -1 at scale 0 changes and traces nothing.
    if (s < 0) s = 0;
    if (s == timeScale_) return;
    timeScale_ = s;
    Trace::timescale(s);
}

void Time::reset() {
    time_ = 0;
    unscaledTime_ = 0;
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    // Assigned directly, so no timescale event is traced.
    timeScale_ = 1;
    frameCount_ = 0;
    inFixedStep_ = false;
}

}  // namespace engine
