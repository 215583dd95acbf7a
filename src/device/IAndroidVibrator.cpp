/*
 * Turns an impact type into a duration and an amplitude and passes them to the vibration service:
 * type 2 gives 30 ms at 210, type 0 makes no call.
 */
#include "device/IAndroidVibrator.h"

std::optional<engine::Vibration> IAndroidVibrator::vibrationFor(int type) {
    switch (type) {
        case 1: return engine::Vibration{30, 160};
        case 2: return engine::Vibration{30, 210};
        case 3: return engine::Vibration{50, 255};
        default: return std::nullopt;
    }
}

void IAndroidVibrator::Vibrate(int type) {
    if (const auto v = vibrationFor(type)) engine::VibrationService::vibrate(v->milliseconds, v->amplitude);
}
