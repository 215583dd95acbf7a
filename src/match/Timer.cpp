#include "match/Timer.h"

#include "engine/Time.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
double roundHalfToEven(double x) {
    const double nearest = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) return 2.0 * std::round(x / 2.0);
    return nearest;
}

// At least two digits, a leading zero when shorter; a minus sign stays in front ("-05").
std::string twoDigits(double value) {
    const long long v = std::llround(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
    return buffer;
}

}  // namespace

void Timer::update() {
    if (!_timerstart) return;
    totalTime -= engine::Time::deltaTime();
    UpdateLevelTimer(totalTime);
}

void Timer::UpdateLevelTimer(float totalSeconds) {
    const double s = totalSeconds;
    double minutes = std::floor(s / 60.0);
    double seconds = roundHalfToEven(std::fmod(s, 60.0));
    if (seconds == 60) {
        seconds = 0;
        minutes += 1;
    }
    Txt_Minutes->setText(twoDigits(minutes));
    Txt_Seconds->setText(twoDigits(seconds));
}
