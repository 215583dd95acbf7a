// Haptic impulses as the game asks for them. The device layer maps them to a vibration
// (duration, amplitude); the desktop output is gamepad rumble. Every call is recorded, so
// tests can assert on them.
#pragma once

#include <functional>
#include <vector>

namespace engine {

enum class HapticStrength { Light, Medium, Heavy };

class Haptics {
public:
    static bool enabled() { return enabled_; }
    static void setEnabled(bool on) { enabled_ = on; }
    static void impulse(HapticStrength s);  // ignored (and not recorded) while disabled
    static const std::vector<HapticStrength>& recorded() { return recorded_; }
    static void clearRecorded() { recorded_.clear(); }
    // The output (rumble, vibrator); set by the platform.
    static void setOutput(std::function<void(HapticStrength)> out);
    static const char* name(HapticStrength s);

private:
    static bool enabled_;
    static std::vector<HapticStrength> recorded_;
};

}  // namespace engine
