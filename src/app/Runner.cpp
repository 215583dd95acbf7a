#include "app/Runner.h"

#include "app/AutoplayBot.h"
#include "app/MatchRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "platform/Platform.h"
#include "scenes/Scenes.h"

#include <chrono>
#include <cstdio>
#include <memory>

using namespace engine;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A match that has not ended after this much game time is stuck; stop it rather than spin.
constexpr double kMatchTimeLimit = 60.0 * 60.0;
// Frames run after the final whistle so the result panel and cues play out.
constexpr int kFramesAfterWhistle = 60;
constexpr const char* kMatchScene = "2";

uint64_t seedFrom(const CommandLine& o) {
    if (o.seed) return *o.seed;
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::string startScene(const CommandLine& o) { return o.scene.empty() ? kMatchScene : o.scene; }

bool isMatchScene(const std::string& name) { return name == kMatchScene; }

// Runs one scene headless until its match ends (or `frames` run out); prints the summary.
int runHeadlessScene(Engine& eng, const CommandLine& o, uint64_t seed) {
    const std::string scene = startScene(o);
    if (!eng.loadSceneNow(scene)) return 2;
    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay && isMatchScene(scene)) bot = std::make_unique<AutoplayBot>(seed);
    eng.beforeInputSample = [&] {
        if (bot) bot->tick();
    };
    MatchRecorder recorder(seed);
    const auto wallStart = std::chrono::steady_clock::now();
    const double endTime = Time::timeAsDouble() + kMatchTimeLimit;
    int afterWhistle = -1;
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        eng.frame(kHeadlessFrame);
        if (!isMatchScene(SceneManager::activeSceneName())) continue;
        recorder.observe();
        if (o.frames < 0) {
            if (recorder.matchOver() && afterWhistle < 0) afterWhistle = 0;
            if (afterWhistle >= 0 && ++afterWhistle > kFramesAfterWhistle) break;
            if (Time::timeAsDouble() > endTime) {
                Log::warning("the match did not end within an hour of game time; stopping it");
                break;
            }
        }
    }
    eng.beforeInputSample = nullptr;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    if (o.summaryJson && isMatchScene(scene)) std::printf("%s\n", toJson(recorder.summary(wallMs)).c_str());
    std::fflush(stdout);
    return 0;
}

int runHeadless(const CommandLine& o, uint64_t seed) {
    Engine eng;
    Log::setQuiet(!o.trace);
    for (int m = 0; m < o.matches; ++m)
        if (int rc = runHeadlessScene(eng, o, seed); rc != 0) return rc;
    return 0;
}

int runWindowed(const CommandLine& o, uint64_t seed) {
    if (!platform::displayAvailable()) {
        std::fprintf(stderr, "football: no display available; playing one headless autoplay match instead\n");
        CommandLine h = o;
        h.headless = true;
        h.autoplay = true;
        h.summaryJson = true;
        h.scene = kMatchScene;
        return runHeadless(h, seed);
    }
    Engine eng;
    const std::string scene = startScene(o);
    if (!eng.loadSceneNow(scene)) return 2;
    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay) bot = std::make_unique<AutoplayBot>(seed);
    eng.beforeInputSample = [&] {
        if (bot && isMatchScene(SceneManager::activeSceneName())) bot->tick();
    };
    platform::WindowOptions w;
    w.frames = o.frames;
    w.screenshotPath = o.screenshotPath;
    const int rc = platform::runWindow(eng, w);
    eng.beforeInputSample = nullptr;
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
    Settings::open(o.settingsPath.empty() ? Settings::defaultPath() : o.settingsPath);
    const uint64_t seed = seedFrom(o);
    Random::seed(seed);
    const int rc = o.headless ? runHeadless(o, seed) : runWindowed(o, seed);
    Settings::save();
    return rc;
}
