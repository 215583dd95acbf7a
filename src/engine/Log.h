// Diagnostics: one line per message, to stderr. Tests can capture the lines.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(const std::string& line) { write(LogLevel::Info, line); }
    static void warning(const std::string& line) { write(LogLevel::Warning, line); }
    static void error(const std::string& line) { write(LogLevel::Error, line); }
    static void write(LogLevel level, const std::string& line);
    // Replaces the stderr sink (tests); an empty function restores it.
    static void setSink(std::function<void(LogLevel, const std::string&)> sink);
    static void setQuiet(bool quiet);  // drop Info lines (headless runs)
};

}  // namespace engine
