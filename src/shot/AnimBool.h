// AnimBool: the switch of one bool parameter of a figure's animation controller.
//
// The code that kicks holds "Kick" true for a moment; what poses the figure is the scene's
// business. Empty: the figure has no animation and the switch does nothing.
#pragma once

#include <functional>
#include <string>

using AnimBool = std::function<void(const std::string& parameter, bool value)>;

inline void setAnimBool(const AnimBool& anim, const std::string& parameter, bool value) {
    if (anim) anim(parameter, value);
}
