// The progress line of a long batch of matches on stderr: matches done, the rate and the time
// left, rewritten in place. It shows only on a terminal and only once the batch has run for a
// second, so short runs, pipes and log files never see it.
#pragma once

#include <chrono>
#include <string>

// "412/2000 matches, 31.6 a second, about 50 s left"
std::string progressLine(int done, int total, double elapsedSeconds);

class BatchProgress {
public:
    BatchProgress(int total, bool onTerminal);
    ~BatchProgress();  // clears the line, if it was shown
    void matchDone();
    // Takes the line away before something else is printed to the same terminal.
    void clear();

private:
    using Clock = std::chrono::steady_clock;
    const int total_;
    const bool onTerminal_;
    int done_ = 0;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastShown_ = start_;
};

// Whether stderr is a terminal a person watches.
bool stderrIsTerminal();
