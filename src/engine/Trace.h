// The engine trace: with --trace, one line per observable event on stderr, each starting with
// the game time. Format and event kinds are documented in docs/trace.md. Game code never
// writes trace lines itself; the engine writes them where the events happen.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Trace {
public:
    static bool enabled() { return enabled_; }
    static void setEnabled(bool on) { enabled_ = on; }
    // `event` is one word (clone, destroy, text, active, audio, haptic, scene, setting,
    // timescale); `detail` the rest of the line.
    static void emit(const std::string& event, const std::string& detail);
    static void setSink(std::function<void(const std::string&)> sink);  // tests
    static std::string quote(const std::string& s);  // "..." with \" \\ \n escapes

private:
    static bool enabled_;
};

}  // namespace engine
