/*
 * Draws and erases a one-line progress display on stderr. Each finished match is counted by
 * matchDone, which redraws the line through progressLine when enough time has passed. The flag
 * shown_ is set by a draw and reset by clear, so clear writes nothing when no line is up.
 */
#include "app/BatchProgress.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {
constexpr double kQuietSeconds = 1.0;    // a batch shorter than this shows nothing
constexpr double kRedrawSeconds = 0.25;  // the line is redrawn at most this often

// Rounds to whole seconds before picking the units, so 59.7 reads "1 min 0 s" and not "60 s"; 3725
// reads "1 h 2 min".
std::string duration(double seconds) {
    const long s = std::lround(seconds);
    if (s < 60) return std::to_string(s) + " s";
    if (s < 3600) return std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
    return std::to_string(s / 3600) + " h " + std::to_string(s % 3600 / 60) + " min";
}
}  // namespace

std::string progressLine(int done, int total, double elapsedSeconds) {
    std::string line = std::to_string(done) + "/" + std::to_string(total) + " matches";
    // Without a finished match or elapsed time there is no rate to divide by.
    if (done <= 0 || elapsedSeconds <= 0) return line;
    const double rate = done / elapsedSeconds;
    char rateText[32];
    std::snprintf(rateText, sizeof rateText, "%.1f", rate);
    line += std::string(", ") + rateText + " a second";
    if (done < total) line += ", about " + duration((total - done) / rate) + " left";
    return line;
}

bool stderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

BatchProgress::BatchProgress(int total, bool onTerminal) : total_(total), onTerminal_(onTerminal) {}

BatchProgress::~BatchProgress() { clear(); }

void BatchProgress::clear() {
    if (!shown_) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    shown_ = false;
}

void BatchProgress::matchDone() {
    ++done_;
    if (!onTerminal_) return;
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // A skipped redraw loses nothing: done_ has already been raised, and the next draw shows it.
    if (elapsed < kQuietSeconds || std::chrono::duration<double>(now - lastShown_).count() < kRedrawSeconds) return;
    lastShown_ = now;
    shown_ = true;
    std::fprintf(stderr, "\r\033[K%s", progressLine(done_, total_, elapsed).c_str());
    std::fflush(stderr);
}
