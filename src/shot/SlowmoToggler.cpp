/*
 * Sets the engine-wide time scale outright, so repeated calls do not compound.
 */
#include "shot/SlowmoToggler.h"

#include "engine/Time.h"

void SlowmoToggler::Slowmo(bool slowmo) {
    engine::Time::setTimeScale(slowmo ? 0.25f : 1.0f);
}
