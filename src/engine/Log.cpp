#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {

std::function<void(LogLevel, const std::string&)> sink;
bool quiet = false;

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Info: break;
    }
    return "";
}

// A diagnostic is one line: embedded line breaks would split it, so they are escaped.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace

void Log::write(LogLevel level, const std::string& line) {
    if (quiet && level == LogLevel::Info) return;
    if (sink) {
        sink(level, line);
        return;
    }
    // One fwrite per line: stdio locks the stream, so lines from two threads never interleave.
    const std::string text = prefix(level) + oneLine(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void Log::setSink(std::function<void(LogLevel, const std::string&)> s) {
    sink = std::move(s);
}

void Log::setQuiet(bool q) { quiet = q; }

}  // namespace engine
