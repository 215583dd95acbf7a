#include "engine/Haptics.h"

#include "engine/Trace.h"

#include <utility>

namespace engine {

bool Haptics::enabled_ = true;
std::vector<HapticStrength> Haptics::recorded_;

namespace {

std::function<void(HapticStrength)> output;

}  // namespace

void Haptics::impulse(HapticStrength s) {
    if (!enabled_) return;
    recorded_.push_back(s);
    Trace::haptic(name(s));
    if (output) output(s);
}

void Haptics::setOutput(std::function<void(HapticStrength)> out) { output = std::move(out); }

const char* Haptics::name(HapticStrength s) {
    switch (s) {
    case HapticStrength::Light: return "light";
    case HapticStrength::Medium: return "medium";
    case HapticStrength::Heavy: return "heavy";
    }
    return "light";
}

}  // namespace engine
