// The vibrator of the haptics facility: an impact type becomes one vibration of the device's
// vibration service (on desktop, gamepad rumble). Light and medium are short taps of 30 ms,
// medium a little harder; heavy is a 50 ms knock at full strength. Any other type is not a
// haptic the game knows and vibrates nothing.
#pragma once

#include "engine/Haptics.h"

#include <optional>

class IAndroidVibrator : public engine::Vibrator {
public:
    // The vibration an impact type maps to; none for an unknown type.
    static std::optional<engine::Vibration> vibrationFor(int type);
    void Vibrate(int type) override;
};
