// Playing a recorded session again (ReplayFile.h), headless or in the window.
//
// The replay sets up what the session started from (its seed, stored settings and the
// switches among them, screen size, the reward on offer and its first scene) and then runs
// each recorded frame with its recorded real time, applying each input at the point it was
// read: the ones read before the frame began ahead of it, the ones read during it (the bots')
// where the engine samples input. The simulation is a function of exactly these, so the
// replay plays the same match: the same summary and the same trace, byte for byte. Nothing
// else feeds the game meanwhile, and the player's settings file is never read or written (the
// settings live in memory).
#pragma once

#include "app/CommandLine.h"
#include "app/MatchRecorder.h"
#include "app/ReplayFile.h"
#include "platform/Platform.h"

#include <functional>
#include <vector>

namespace engine {
class Engine;
}

class ReplayPlayer : public platform::FrameFeed {
public:
    ReplayPlayer(const Recording& recording, engine::Engine& eng);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The session's starting point, then its first scene; false (with `error`) when this build
    // has no scene of that name or the stored settings cannot be read.
    bool start(std::string& error);
    // Applies the inputs read before the next frame and gives its real time; none at the end.
    std::optional<float> nextFrame() override;

private:
    void apply(const engine::InputEvent& e);
    void applyDuring();
    const Recording& recording_;
    engine::Engine& eng_;
    size_t next_ = 0;
    const RecordedFrame* current_ = nullptr;
    int width_, height_;  // the recorded screen, which the window's own size does not change
    bool over_ = false;
};

// Plays a recording headless to its end: the summaries of the matches it holds (none when it
// played no match); false, with `error`, when it cannot start. `afterFrame` runs after each
// frame (tests). The corpus tests and --replay --headless both play through here.
bool playHeadless(const Recording& recording, std::vector<MatchSummary>& summaries, std::string& error,
                  const std::function<void()>& afterFrame = {});

// --replay FILE: plays it headless or in the window, as the options say; the exit code (2 with
// one line on stderr for a file that is no replay this build can play).
int runReplay(const CommandLine& options);
