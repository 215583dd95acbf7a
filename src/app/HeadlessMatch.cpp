#include "app/HeadlessMatch.h"

#include "app/AutoplayBot.h"
#include "app/FlowBot.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Time.h"

#include <chrono>
#include <memory>

using namespace engine;

namespace {
// A match that has not ended after this much game time is stuck; stop it rather than spin.
constexpr double kMatchTimeLimit = 60.0 * 60.0;
// Frames run after the final whistle so the result panel and cues play out.
constexpr int kFramesAfterWhistle = 60;
// A flow screen nobody presses anything on is shown this long.
constexpr double kIdleScreenSeconds = 3;

// Nothing draws a headless run: trails and particles, which only make what is drawn, rest
// until it returns.
class NothingDraws {
public:
    NothingDraws() : before_(Drawing::active()) { Drawing::setActive(false); }
    ~NothingDraws() { Drawing::setActive(before_); }
    NothingDraws(const NothingDraws&) = delete;
    NothingDraws& operator=(const NothingDraws&) = delete;

private:
    bool before_;
};
}  // namespace

bool isMatchScene(const std::string& sceneName) { return sceneName == kMatchSceneName; }

uint64_t matchSeed(uint64_t runSeed, int index) {
    if (index == 0) return runSeed;
    // SplitMix64's step and finaliser: neighbouring indices give unrelated seeds.
    uint64_t z = runSeed + static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // Kept below 2^53, so a JSON reader that turns numbers into doubles reads it back exactly.
    return (z ^ (z >> 31)) & ((uint64_t{1} << 53) - 1);
}

bool isFlowScene(const std::string& sceneName) {
    return sceneName == kMenuSceneName || sceneName == kProgressSceneName;
}

bool runHeadlessFlow(Engine& eng, const HeadlessMatchOptions& o, bool loadScene, MatchSummary& out, bool& playedMatch) {
    const NothingDraws headless;
    Random::seed(o.seed);
    if (loadScene && !eng.loadSceneNow(o.scene)) return false;
    playedMatch = false;
    AutoplayBot player(o.seed, BotSkill::given(o.botSkill));
    FlowBot flow;
    if (o.autoplay) player.attach(eng, &flow);
    std::unique_ptr<MatchRecorder> recorder;
    const auto wallStart = std::chrono::steady_clock::now();
    const double startTime = Time::timeAsDouble();
    bool leftMenu = false;
    std::string sceneBefore = SceneManager::activeSceneName();
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        eng.frame(kHeadlessFrameTime);
        if (o.afterFrame) o.afterFrame();
        const std::string scene = SceneManager::activeSceneName();
        if (isMatchScene(scene)) {
            if (!recorder) recorder = std::make_unique<MatchRecorder>(o.seed);
            recorder->observe();
        }
        if (o.frames >= 0) continue;
        // Back in the menu, once it has run its first frame (and shows the new best score).
        if (leftMenu && scene == kMenuSceneName && sceneBefore == kMenuSceneName) break;
        leftMenu = leftMenu || scene != kMenuSceneName;
        sceneBefore = scene;
        if (!o.autoplay && Time::timeAsDouble() - startTime >= kIdleScreenSeconds) break;
        if (Time::timeAsDouble() - startTime > kMatchTimeLimit) {
            Log::warning("the flow did not come back to the menu within an hour of game time; stopping it");
            break;
        }
    }
    eng.beforeInputSample = nullptr;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    if (recorder) {
        out = recorder->summary(wallMs);
        if (o.autoplay) out.botSkill = player.skill().level;
        playedMatch = true;
    }
    return true;
}

bool runHeadlessMatch(Engine& eng, const HeadlessMatchOptions& o, MatchSummary& out) {
    const NothingDraws headless;
    Random::seed(o.seed);
    if (!eng.loadSceneNow(o.scene)) return false;
    std::unique_ptr<AutoplayBot> bot;
    if (o.autoplay && isMatchScene(o.scene)) {
        bot = std::make_unique<AutoplayBot>(o.seed, BotSkill::given(o.botSkill));
        bot->attach(eng);
    }
    MatchRecorder recorder(o.seed);
    const auto wallStart = std::chrono::steady_clock::now();
    const double endTime = Time::timeAsDouble() + kMatchTimeLimit;
    int afterWhistle = -1;
    for (int frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        eng.frame(kHeadlessFrameTime);
        if (o.afterFrame) o.afterFrame();
        if (!isMatchScene(SceneManager::activeSceneName())) continue;
        recorder.observe();
        if (o.frames >= 0) continue;
        if (recorder.matchOver() && afterWhistle < 0) afterWhistle = 0;
        if (afterWhistle >= 0 && ++afterWhistle > kFramesAfterWhistle) break;
        if (Time::timeAsDouble() > endTime) {
            Log::warning("the match did not end within an hour of game time; stopping it");
            break;
        }
    }
    eng.beforeInputSample = nullptr;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    out = recorder.summary(wallMs);
    if (bot) out.botSkill = bot->skill().level;
    return true;
}
