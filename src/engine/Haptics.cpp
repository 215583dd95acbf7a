/*
 * Records and traces haptic requests and passes them to whatever output is installed: impulses to
 * the vibrator made by the factory, vibrations to the output function. The state is static and
 * shared by all callers. The factory has to be installed before the switch-on that is to use it.
 */
#include "engine/Haptics.h"

#include "engine/Trace.h"

#include <utility>

namespace engine {

bool Haptics::enabled_ = false;
std::unique_ptr<Vibrator> Haptics::vibrator_;
std::vector<HapticStrength> Haptics::recorded_;
uint64_t Haptics::impulseCount_ = 0;
std::vector<Vibration> VibrationService::recorded_;

namespace {

std::function<std::unique_ptr<Vibrator>()> vibratorFactory;
std::function<void(const Vibration&)> vibrationOutput;

// Keeps the newest entries only; the shift is a few kilobytes at most.
template <class T>
void keepRecent(std::vector<T>& record, const T& entry) {
    // At 1024 entries the oldest is erased before the new one is added, so the size never passes
    // the capacity.
    if (record.size() >= Haptics::kRecordCapacity) record.erase(record.begin());
    record.push_back(entry);
}

}  // namespace

void Haptics::setEnabled(bool on) {
    enabled_ = on;
    // Switching on again keeps an existing vibrator, so a newly installed factory replaces it only
    // after a switch off and on.
    if (!on)
        vibrator_.reset();
    else if (!vibrator_ && vibratorFactory)
        vibrator_ = vibratorFactory();
}

void Haptics::impulse(HapticStrength s) {
    if (!enabled_) return;
    ++impulseCount_;
    keepRecent(recorded_, s);
    Trace::haptic(name(s));
    if (vibrator_) vibrator_->Vibrate(static_cast<int>(s));
}

void Haptics::setVibratorFactory(std::function<std::unique_ptr<Vibrator>()> factory) {
    vibratorFactory = std::move(factory);
}

void Haptics::clearRecorded() {
    recorded_.clear();
    impulseCount_ = 0;
}

const char* Haptics::name(HapticStrength s) {
    switch (s) {
    case HapticStrength::Light: return "light";
    case HapticStrength::Medium: return "medium";
    case HapticStrength::Heavy: return "heavy";
    }
    return "unknown";
}

void VibrationService::vibrate(int milliseconds, int amplitude) {
    const Vibration v{milliseconds, amplitude};
    keepRecent(recorded_, v);
    Trace::vibrate(milliseconds, amplitude);
    // The on/off switch of Haptics is not consulted here.
    if (vibrationOutput) vibrationOutput(v);
}

void VibrationService::setOutput(std::function<void(const Vibration&)> out) { vibrationOutput = std::move(out); }

}  // namespace engine
