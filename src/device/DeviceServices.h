// Installs the game's device services in the engine: the haptics facility makes an
// IAndroidVibrator when the match switches it on. Call once at start-up.
#pragma once

namespace device {
void installServices();
}
