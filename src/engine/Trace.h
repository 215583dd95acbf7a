// The engine trace: with --trace, one line per observable event on stderr, each starting with
// the game time. Format and event kinds are documented in docs/trace.md. The engine writes
// them where the events happen; game code writes only the two lines of the match's rules
// (`contact`, `streak`), through their helpers here.
//
// A line is "<game time, 3 decimals> <event> <detail>", e.g. `2.017 active "PlayPanel" true`.
// Names and texts are quoted with quote(); numbers are written with number(). The typed helpers
// below build each event's detail, so every emitter writes the same shape.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Trace {
public:
    static bool enabled() { return enabled_; }
    static void setEnabled(bool on) { enabled_ = on; }
    // `event` is one word (clone, destroy, text, active, audio, haptic, vibrate, sdk, scene,
    // setting, timescale, kinematic, trigger, anim, animevent, contact, streak, cross); `detail`
    // the rest of the line. Nothing happens while the trace is disabled.
    static void emit(const std::string& event, const std::string& detail);
    // Receives each whole line (without the newline) instead of stderr; empty restores stderr.
    static void setSink(std::function<void(const std::string&)> sink);  // tests
    static std::string quote(const std::string& s);  // "..." with \" \\ \n \r \t \xNN escapes
    static std::string number(double v);  // printf "%g": 0.8, 1, 1e+06, inf, nan
    static const char* flag(bool on) { return on ? "true" : "false"; }

    // One helper per event kind (see docs/trace.md).
    // The clone's name at the end of its frame; the template's name is added when it differs.
    static void clone(const std::string& objectName, const std::string& templateName = "");
    static void destroy(const std::string& objectName);
    static void text(const std::string& objectName, const std::string& newText);
    static void active(const std::string& objectName, bool on);
    static void audio(const std::string& source, const std::string& clip, float volume,
                      bool oneShot, bool muted);
    static void haptic(const std::string& strength);
    static void vibrate(int milliseconds, int amplitude);
    // What a device SDK stand-in would have sent or done: `sdk` is "social" or "analytics".
    static void sdk(const std::string& sdk, const std::string& what);
    static void scene(const std::string& name);
    static void setting(const std::string& key, const std::string& formattedValue);
    static void timescale(float scale);
    // A body switched kinematic or dynamic; a limb's line also names its figure (the root).
    static void kinematic(const std::string& objectName, bool on, const std::string& figureName = "");
    // A collider entered a trigger: the entering collider's object, then the trigger's.
    static void trigger(const std::string& objectName, const std::string& triggerName);
    // An animation parameter that changed; `formattedValue` is a number or true/false.
    static void anim(const std::string& objectName, const std::string& parameter, const std::string& formattedValue);
    static void animEvent(const std::string& objectName, const std::string& operation);
    // A ball's first touch of something whose rule decides the shot (a miss collider, the
    // keeper's gloves, a figure): the ball, then what it touched.
    static void contact(const std::string& objectName, const std::string& otherName);
    // The player's goals in a row changed.
    static void streak(int goalsInARow);
    // An object's centre passed through a watched plane (CrossingTrace.h), at world x and y.
    static void cross(const std::string& objectName, float x, float y);

private:
    static bool enabled_;
};

}  // namespace engine
