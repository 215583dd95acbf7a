// Haptic impulses as the game asks for them, and the vibrations they become.
//
// The facility is switched on by the match (setEnabled(true)): switching on creates its one
// vibrator through the factory the device layer installs, if it has none yet; switching off
// drops it. impulse() while on is traced and handed to the vibrator, which turns the strength
// into a vibration of some duration and amplitude for the VibrationService (on desktop the
// platform plays it as gamepad rumble). Impulses while off are dropped without a trace.
//
// Both records below keep only the most recent kRecordCapacity entries (tests read them right
// after the calls they check); a long run drops the older ones, so memory stays flat however
// many matches are played. The counts are kept whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The impact types of the facility: light = 1, medium = 2, heavy = 3.
enum class HapticStrength : int { Light = 1, Medium = 2, Heavy = 3 };

// Turns an impact type into a vibration; the device layer provides the one the game uses.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(int type) = 0;
};

class Haptics {
public:
    static constexpr size_t kRecordCapacity = 1024;

    static bool enabled() { return enabled_; }
    static void setEnabled(bool on);  // on: switch on (creates the vibrator); off: drops it
    static void impulse(HapticStrength s);
    static const Vibrator* vibrator() { return vibrator_.get(); }
    // How a switch-on makes its vibrator; none installed: impulses are only traced and recorded.
    static void setVibratorFactory(std::function<std::unique_ptr<Vibrator>()> factory);

    static const std::vector<HapticStrength>& recorded() { return recorded_; }
    static uint64_t impulseCount() { return impulseCount_; }
    static void clearRecorded();
    static const char* name(HapticStrength s);

private:
    static bool enabled_;
    static std::unique_ptr<Vibrator> vibrator_;
    static std::vector<HapticStrength> recorded_;
    static uint64_t impulseCount_;
};

struct Vibration {
    int milliseconds = 0;
    int amplitude = 0;  // 1 to 255
    bool operator==(const Vibration&) const = default;
};

// The device's vibration service: vibrate for a duration at an amplitude. Every call is traced
// ("vibrate <ms> <amplitude>") whether or not the platform has anything to vibrate.
class VibrationService {
public:
    static void vibrate(int milliseconds, int amplitude);
    // The platform's output (gamepad rumble); empty: nothing physical happens.
    static void setOutput(std::function<void(const Vibration&)> out);
    static const std::vector<Vibration>& recorded() { return recorded_; }
    static void clearRecorded() { recorded_.clear(); }

private:
    static std::vector<Vibration> recorded_;
};

}  // namespace engine
