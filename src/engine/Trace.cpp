/*
 * Builds a text line for an engine event and hands it to a replaceable sink or to stderr. The
 * typed helpers format their arguments with quote(), number() or plain conversions, then pass an
 * event word and a detail string to emit(), which puts the game time in front and picks the
 * destination. The enabled flag and the sink are static state shared by the whole program, so a
 * change to either applies to the calls that follow it.
 */
#include "engine/Trace.h"

#include "engine/Time.h"

#include <cstdio>
#include <utility>

namespace engine {

bool Trace::enabled_ = false;

namespace {

// An empty function tests as false in emit(), which then writes to stderr.
std::function<void(const std::string&)> sink;

std::string fixed3(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

void Trace::emit(const std::string& event, const std::string& detail) {
    // The typed helpers test the flag too, before they build their strings; this test covers
    // direct callers of emit().
    if (!enabled_) return;
    // At game time 2.0174, event `scene` with detail `"Match"` gives `2.017 scene "Match"`. An
    // empty detail leaves no trailing space.
    std::string line = fixed3(Time::timeAsDouble()) + " " + event;
    if (!detail.empty()) line += " " + detail;
    if (sink) {
        sink(line);
        return;
    }
    // Added after the sink branch, so that text and newline reach stderr in one write.
    line += "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void Trace::setSink(std::function<void(const std::string&)> s) { sink = std::move(s); }

std::string Trace::quote(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the `< 0x20`
        // test below; as unsigned it is 195 and is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7f) {
                char buf[8];
                // Byte 0x1b becomes the four characters \x1b, which fit in buf with the
                // terminator.
                std::snprintf(buf, sizeof buf, "\\x%02x", byte);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string Trace::number(double v) {
    if (v == 0) return "0";  // no "-0"
    char buf[64];
    // %g keeps six significant digits, which hides the widening of a float: 0.8f arrives as about
    // 0.800000012 and prints as 0.8.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void Trace::clone(const std::string& objectName, const std::string& templateName) {
    if (!enabled_) return;
    // An empty template name, the default argument, counts as not renamed.
    const bool renamed = !templateName.empty() && templateName != objectName;
    emit("clone", quote(objectName) + (renamed ? " template " + quote(templateName) : ""));
}

void Trace::destroy(const std::string& objectName) {
    if (enabled_) emit("destroy", quote(objectName));
}

void Trace::text(const std::string& objectName, const std::string& newText) {
    if (enabled_) emit("text", quote(objectName) + " " + quote(newText));
}

void Trace::active(const std::string& objectName, bool on) {
    if (enabled_) emit("active", quote(objectName) + " " + flag(on));
}

void Trace::audio(const std::string& source, const std::string& clip, float volume, bool oneShot,
                  bool muted) {
    if (!enabled_) return;
    char volumeText[32];
    // Two fixed decimals, unlike number(): a volume of 0.8 is written as 0.80.
    std::snprintf(volumeText, sizeof volumeText, "%.2f", static_cast<double>(volume));
    emit("audio", quote(source) + " " + quote(clip) + " " + volumeText + " " +
                      (oneShot ? "oneshot" : "play") + " " + (muted ? "muted" : "unmuted"));
}

void Trace::haptic(const std::string& strength) {
    if (enabled_) emit("haptic", strength);
}

void Trace::vibrate(int milliseconds, int amplitude) {
    if (enabled_) emit("vibrate", std::to_string(milliseconds) + " " + std::to_string(amplitude));
}

void Trace::sdk(const std::string& sdk, const std::string& what) {
    if (enabled_) emit("sdk", quote(sdk) + " " + quote(what));
}

void Trace::scene(const std::string& name) {
    if (enabled_) emit("scene", quote(name));
}

void Trace::setting(const std::string& key, const std::string& formattedValue) {
    // The value is written as it comes, without quotes, so the caller has to format it.
    if (enabled_) emit("setting", quote(key) + " " + formattedValue);
}

void Trace::timescale(float scale) {
    if (enabled_) emit("timescale", number(scale));
}

void Trace::kinematic(const std::string& objectName, bool on, const std::string& figureName) {
    if (!enabled_) return;
    std::string detail = quote(objectName) + (on ? " true" : " false");
    // A limb's line reads, for example, `"Arm" true of "Keeper"`.
    if (!figureName.empty()) detail += " of " + quote(figureName);
    emit("kinematic", detail);
}

void Trace::contact(const std::string& objectName, const std::string& otherName) {
    if (enabled_) emit("contact", quote(objectName) + " " + quote(otherName));
}

void Trace::streak(int goalsInARow) {
    if (enabled_) emit("streak", std::to_string(goalsInARow));
}

void Trace::trigger(const std::string& objectName, const std::string& triggerName) {
    if (enabled_) emit("trigger", quote(objectName) + " " + quote(triggerName));
}

void Trace::cross(const std::string& objectName, float x, float y) {
    if (enabled_) emit("cross", quote(objectName) + " " + number(x) + " " + number(y));
}

void Trace::anim(const std::string& objectName, const std::string& parameter, const std::string& formattedValue) {
    if (enabled_) emit("anim", quote(objectName) + " " + quote(parameter) + " " + formattedValue);
}

void Trace::animEvent(const std::string& objectName, const std::string& operation) {
    if (enabled_) emit("animevent", quote(objectName) + " " + quote(operation));
}

}  // namespace engine
