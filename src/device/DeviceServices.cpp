/*
 * Registers a factory, not a vibrator; each call of it yields a new one owned by the caller.
 */
#include "device/DeviceServices.h"

#include "device/IAndroidVibrator.h"
#include "engine/Haptics.h"

#include <memory>

namespace device {

void installServices() {
    engine::Haptics::setVibratorFactory([] { return std::make_unique<IAndroidVibrator>(); });
}

}  // namespace device
