#include "app/Runner.h"

#include "app/AutoplayBot.h"
#include "app/Batch.h"
#include "app/DismountBot.h"
#include "app/FlowBot.h"
#include "app/HeadlessDismount.h"
#include "app/HeadlessMatch.h"
#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SafeFile.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "match/PlayerOptions.h"
#include "platform/Platform.h"
#include "progress/PendingReward.h"
#include "scenes/DismountScene.h"
#include "scenes/Scenes.h"

#include <chrono>
#include <cstdio>
#include <memory>

using namespace engine;

namespace {

constexpr const char* kDemoScene = "Demo";

uint64_t seedFrom(const CommandLine& o) {
    if (o.seed) return *o.seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The window opens on the menu. A headless run plays the match, unless nobody is there to play
// it: then the engine's demo scene shows the loop at work.
std::string startScene(const CommandLine& o) {
    if (!o.scene.empty()) return o.scene;
    if (!o.headless) return kMenuSceneName;
    return o.autoplay ? kMatchSceneName : kDemoScene;
}

// The menu or the progression screen, headless: each pass of the flow is one "match" of
// --matches. A reward on the command line is claimed even without --autoplay.
int runHeadlessFlows(Engine& eng, const CommandLine& o, HeadlessMatchOptions h, uint64_t seed) {
    h.autoplay = o.autoplay || o.reward.has_value();
    for (int m = 0; m < o.matches; ++m) {
        h.seed = matchSeed(seed, m);
        MatchSummary summary;
        bool played = false;
        if (!runHeadlessFlow(eng, h, m == 0, summary, played)) return 2;
        if (o.summaryJson) std::printf("%s\n", played ? toJson(summary).c_str() : progressJson(h.seed).c_str());
        std::fflush(stdout);
    }
    return 0;
}

// The skill of the autoplay bot that plays the player's side, as the summaries give it; none
// when a person plays (or nobody). A flow with a reward on offer has the bot claim it.
std::optional<double> playingBotSkill(const CommandLine& o) {
    const bool botPlays = o.autoplay || (o.headless && o.reward && isFlowScene(startScene(o)));
    if (!botPlays) return std::nullopt;
    return BotSkill::given(firstBotSkill(o)).level;
}

int runHeadless(const CommandLine& o, uint64_t seed, ReplayWriter* recording) {
    if (recording) recording->begin(currentHeader(seed, startScene(o), "headless", o.reward, playingBotSkill(o)));
    Engine eng;
    Log::setQuiet(!o.trace);
    HeadlessMatchOptions h;
    h.scene = startScene(o);
    h.autoplay = o.autoplay;
    h.frames = o.frames;
    h.botSkill = firstBotSkill(o);
    if (isFlowScene(h.scene)) return runHeadlessFlows(eng, o, h, seed);
    if (h.scene == scenes::kDismountSceneName) {
        DismountRun run;
        if (!runHeadlessDismount(eng, {.autoplay = o.autoplay, .frames = o.frames}, run)) return 2;
        std::printf("dismount: taps %d, get-ups %d, score %d\n", run.taps, run.getUps, run.score);
        return 0;
    }
    if (isMatchScene(h.scene)) return runMatchBatch(eng, o, h, seed);
    for (int m = 0; m < o.matches; ++m) {
        h.seed = matchSeed(seed, m);
        MatchSummary summary;
        if (!runHeadlessMatch(eng, h, summary)) return 2;
    }
    return 0;
}

// A window's engine and, with --autoplay, the bots that play in it: the bot plays the match and,
// outside it, presses the menu's and the screens' controls. The matches it plays are summed up
// for --summary-json.
struct WindowedRun {
    WindowedRun(uint64_t seed, std::optional<double> botSkill) : matches(seed, botSkill) {}
    Engine eng;
    std::unique_ptr<AutoplayBot> bot;
    FlowBot flow;
    DismountBot dismount;
    SessionMatches matches;
};

int runWindowed(const CommandLine& o, uint64_t seed, ReplayWriter* recording) {
    // Refused before any frame is rendered; the write itself checks again.
    if (!o.screenshotPath.empty()) {
        if (const FileTarget target = resolveFileTarget(o.screenshotPath); !target.problem.empty()) {
            std::fprintf(stderr, "football: cannot write %s: %s\n", o.screenshotPath.c_str(),
                         target.problem.c_str());
            return 1;
        }
    }
    prepareScenes();  // while the display and the window start
    if (!platform::displayAvailable()) {
        if (!o.screenshotPath.empty()) {
            std::fprintf(stderr, "football: no display available to take the screenshot %s\n", o.screenshotPath.c_str());
            return 1;
        }
        std::fprintf(stderr, "football: no display available; playing one headless autoplay match instead\n");
        CommandLine h = o;
        h.headless = true;
        h.autoplay = true;
        h.summaryJson = true;
        h.scene = std::string(kMatchSceneName);
        return runHeadless(h, seed, recording);
    }
    // On the heap: in the browser the window's frames run after this function has returned.
    const auto run = std::make_unique<WindowedRun>(seed, playingBotSkill(o));
    Engine& eng = run->eng;
    if (o.autoplay) {
        run->bot = std::make_unique<AutoplayBot>(seed, BotSkill::given(firstBotSkill(o)));
        eng.beforeInputSample = [&run = *run] {
            run.flow.tick();
            const std::string scene = SceneManager::activeSceneName();
            if (isMatchScene(scene)) run.bot->tick();
            if (scene == scenes::kDismountSceneName) run.dismount.tick();
        };
    }
    platform::WindowOptions w;
    w.frames = o.frames;
    w.screenshotPath = o.screenshotPath;
    w.fontPath = o.fontPath;
    if (o.samples) w.samples = *o.samples;
    SessionMatches& matches = run->matches;
    w.afterOpen = [&, scene = startScene(o)] {
        if (recording) recording->begin(currentHeader(seed, scene, "window", o.reward, playingBotSkill(o)));
        if (!eng.loadSceneNow(scene)) return false;
        if (o.summaryJson) matches.observe();
        return true;
    };
    if (o.summaryJson) w.afterFrame = [&matches] { matches.observe(); };
    const int rc = platform::runWindow(eng, w);
    eng.beforeInputSample = nullptr;
    if (recording) recording->finish();
    for (const MatchSummary& s : matches.finish())
        if (o.summaryJson) std::printf("%s\n", toJson(s).c_str());
    return rc;
}

}  // namespace

int runProgram(const CommandLine& o) {
    registerScenes();
    if (!o.scene.empty() && !SceneManager::has(o.scene)) {
        std::fprintf(stderr, "football: unknown scene \"%s\"\n", o.scene.c_str());
        return 2;
    }
    Trace::setEnabled(o.trace);
    if (!o.replayPath.empty()) return runReplay(o);
    std::unique_ptr<ReplayWriter> recording;
    if (!o.recordPath.empty()) {
        std::string problem;
        if (!(recording = ReplayWriter::create(o.recordPath, problem))) {
            std::fprintf(stderr, "football: cannot record to %s: %s\n", o.recordPath.c_str(), problem.c_str());
            return 2;
        }
    }
    if (const std::string problem = Settings::open(o.settingsPath.empty() ? Settings::defaultPath() : o.settingsPath);
        !problem.empty()) {
        // A path the player named is a mistake to point out; the default one is no reason to stop.
        if (!o.settingsPath.empty()) {
            std::fprintf(stderr, "football: %s\n", problem.c_str());
            return 2;
        }
        Log::warning(problem + "; playing without saving");
    }
    PlayerOptions::apply();
    const uint64_t seed = seedFrom(o);
    Random::seed(seed);
    if (o.reward) PendingReward::offer(*o.reward);
    const int rc = o.headless ? runHeadless(o, seed, recording.get()) : runWindowed(o, seed, recording.get());
    recording.reset();
    Settings::save();
    return rc;
}
