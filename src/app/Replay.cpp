/*
 * Plays a recorded session back by feeding its input events to the engine at the points of the
 * frame where they were recorded. start() restores the recorded settings, seed, reward, size and
 * scene; after that nextFrame() applies the events due before a frame and returns its time step,
 * and the engine's input hook applies the rest while the frame runs. runReplay() reads the
 * recording and drives this with or without a window, with SessionMatches summing up the matches.
 */
#include "app/Replay.h"

#include "app/MatchRecorder.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "engine/UI.h"
#include "match/PlayerOptions.h"
#include "progress/PendingReward.h"
#include "scenes/Scenes.h"

#include <cstdio>

using namespace engine;
using Kind = InputEvent::Kind;

ReplayPlayer::ReplayPlayer(const Recording& recording, Engine& eng)
    : recording_(recording), eng_(eng), width_(recording.header.width), height_(recording.header.height) {}

// The hook set in start() captures this player, so it must not outlive it. The engine therefore
// has to be destroyed after the player.
ReplayPlayer::~ReplayPlayer() { eng_.beforeInputSample = nullptr; }

bool ReplayPlayer::start(std::string& error) {
    const ReplayHeader& h = recording_.header;
    if (!SceneManager::has(h.scene)) {
        error = "it starts in the scene " + Trace::quote(h.scene.substr(0, 40)) + ", which this build does not have";
        return false;
    }
    // The order matters from here on: the switches are read from the settings just opened, and the
    // seed and reward must be in place before the scene loads, since loading may already use them.
    if (const std::string problem = Settings::openDocument(h.settings); !problem.empty()) {
        error = "its stored settings cannot be read (" + problem + ")";
        return false;
    }
    PlayerOptions::apply();  // the recorded switches, as the program applies the stored ones
    Random::seed(h.seed);
    if (h.reward) PendingReward::offer(*h.reward);
    Screen::setSize(width_, height_);
    eng_.beforeInputSample = [this] { applyDuring(); };
    return eng_.loadSceneNow(h.scene);
}

// A frame owns a run of events starting at `first`. With first 10, before 2 and during 3, events
// 10 and 11 are applied here and 12 to 14 by applyDuring(). An event that ends the session drops
// the rest and the frame itself.
std::optional<float> ReplayPlayer::nextFrame() {
    if (over_ || next_ >= recording_.frames.size()) return std::nullopt;
    current_ = &recording_.frames[next_++];
    Screen::setSize(width_, height_);
    for (uint32_t i = 0; i < current_->before && !over_; ++i) apply(recording_.events[current_->first + i]);
    if (over_) return std::nullopt;
    return current_->dt;
}

void ReplayPlayer::applyDuring() {
    // The hook is installed before any frame has been taken, so there may be nothing to apply yet.
    if (!current_) return;
    const uint32_t first = current_->first + current_->before;
    for (uint32_t i = 0; i < current_->during; ++i) apply(recording_.events[first + i]);
}

void ReplayPlayer::apply(const InputEvent& e) {
    switch (e.kind) {
        case Kind::Pointer: Input::setPointer(e.at); break;
        case Kind::Button: Input::pushButton(e.text, e.down); break;
        case Kind::Key: Input::pushKey(static_cast<Key>(e.code), e.down); break;
        case Kind::Click: UI::dispatchClick(eng_.scene(), e.at); break;
        case Kind::Text: UI::typeText(eng_.scene(), e.text); break;
        case Kind::Compose: UI::composeText(eng_.scene(), e.text); break;
        case Kind::Edit: UI::editText(eng_.scene(), static_cast<TextEdit>(e.code)); break;
        case Kind::Pause: eng_.setPaused(true); break;
        case Kind::Resume: eng_.setPaused(false); break;
        case Kind::Size:
            // Remembered as well as applied, because nextFrame() sets the size again before each
            // frame.
            width_ = static_cast<int>(e.at.x);
            height_ = static_cast<int>(e.at.y);
            Screen::setSize(width_, height_);
            break;
        // The replay ends only if leaveForMenu() returns false; otherwise it carries on with the
        // next events.
        case Kind::Leave: over_ = !platform::leaveForMenu(); break;
    }
}

bool playHeadless(const Recording& recording, std::vector<MatchSummary>& summaries, std::string& error,
                  const std::function<void()>& afterFrame) {
    // Declared before the player, so it is destroyed after it; the player's destructor still
    // writes to the engine.
    Engine eng;
    ReplayPlayer player(recording, eng);
    if (!player.start(error)) return false;
    SessionMatches matches(recording.header.seed, recording.header.botSkill);
    // The start scene is already loaded, so a match in it is counted from before its first frame.
    matches.observe();
    while (const std::optional<float> dt = player.nextFrame()) {
        eng.frame(*dt);
        if (afterFrame) afterFrame();
        matches.observe();
    }
    summaries = matches.finish();
    return true;
}

namespace {

void printSummaries(const CommandLine& o, const std::vector<MatchSummary>& summaries, uint64_t seed) {
    if (!o.summaryJson) return;
    for (const MatchSummary& s : summaries) std::printf("%s\n", toJson(s).c_str());
    // A session without a match still gives one line, the stored progress.
    if (summaries.empty()) std::printf("%s\n", progressJson(seed).c_str());
    std::fflush(stdout);
}

void reportUnplayable(const CommandLine& o, const std::string& error) {
    std::fprintf(stderr, "football: replay %s: %s\n", o.replayPath.c_str(), error.c_str());
}

int replayHeadless(const CommandLine& o, const Recording& recording) {
    Log::setQuiet(!o.trace);
    std::vector<MatchSummary> summaries;
    std::string error;
    if (!playHeadless(recording, summaries, error)) {
        reportUnplayable(o, error);
        return 2;
    }
    printSummaries(o, summaries, recording.header.seed);
    return 0;
}

int replayWindowed(const CommandLine& o, const Recording& recording) {
    prepareScenes();
    if (!platform::displayAvailable()) {
        std::fprintf(stderr, "football: no display available; replay it with --headless\n");
        return 1;
    }
    Engine eng;
    ReplayPlayer player(recording, eng);
    SessionMatches matches(recording.header.seed, recording.header.botSkill);
    platform::WindowOptions w;
    w.width = recording.header.width;
    w.height = recording.header.height;
    w.frames = o.frames;
    w.screenshotPath = o.screenshotPath;
    w.fontPath = o.fontPath;
    if (o.samples) w.samples = *o.samples;
    w.replay = &player;
    // The replay starts only once the window is open; returning false reports that it could not.
    // The callbacks and w.replay refer to locals here, which live until runWindow() has returned.
    w.afterOpen = [&] {
        std::string error;
        if (!player.start(error)) {
            reportUnplayable(o, error);
            return false;
        }
        matches.observe();
        return true;
    };
    w.afterFrame = [&] { matches.observe(); };
    const int rc = platform::runWindow(eng, w);
    printSummaries(o, matches.finish(), recording.header.seed);
    return rc;
}

}  // namespace

int runReplay(const CommandLine& o) {
    std::string error;
    // The frame limit goes to the reader because the headless path has none of its own: it plays
    // every frame it is given.
    const std::optional<Recording> recording = readReplay(o.replayPath, {.maxFrames = o.frames}, error);
    if (!recording) {
        reportUnplayable(o, error);
        return 2;
    }
    return o.headless ? replayHeadless(o, *recording) : replayWindowed(o, *recording);
}
