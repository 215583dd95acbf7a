// Whole autoplay matches, headless: how many seconds of game the simulation runs per second
// of wall time, and what a frame of the last round costs, when most spent balls lie on the
// pitch; fresh settings, and at stored level 5, where the match has a wind. And what loading the match scene again costs (RESTART, the next match), after the
// first load of the run has made what every load shares (the sounds).
#include "app/HeadlessMatch.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "match/ScoreManager.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

void autoplayMatches(benchmark::State& state, int totalLevel) {
    registerScenes();
    engine::Log::setQuiet(true);
    double gameSeconds = 0, wallSeconds = 0;
    const double librarySecondsBefore = engine::PhysicsWorld::librarySeconds();
    std::vector<double> lastRoundFrames;
    uint64_t seed = 1;
    for (auto _ : state) {
        engine::Settings::openInMemory();
        engine::Settings::setInt("TotalLevel", totalLevel);
        engine::Engine eng;
        HeadlessMatchOptions o;
        o.seed = seed++;
        auto last = std::chrono::steady_clock::now();
        o.afterFrame = [&] {
            const auto now = std::chrono::steady_clock::now();
            const ScoreManager* sm = ScoreManager::_instance.get();
            if (sm && sm->GameLevel == ScoreManager::kLastRound && sm->PlayerRanks.empty())
                lastRoundFrames.push_back(std::chrono::duration<double, std::micro>(now - last).count());
            last = now;
        };
        MatchSummary s;
        runHeadlessMatch(eng, o, s);
        gameSeconds += s.gameSeconds;
        wallSeconds += s.wallMilliseconds / 1000.0;
    }
    std::sort(lastRoundFrames.begin(), lastRoundFrames.end());
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    // What Bullet's own step costs per game second, and its share of the wall time: the part
    // of a match that no change to the game's own code can take away.
    const double librarySeconds = engine::PhysicsWorld::librarySeconds() - librarySecondsBefore;
    state.counters["bullet_ms_per_game_s"] = 1000 * librarySeconds / gameSeconds;
    state.counters["bullet_share"] = librarySeconds / wallSeconds;
    // Everything but Bullet's own step: the game's code and the engine around the physics.
    state.counters["our_share"] = 1 - librarySeconds / wallSeconds;
    if (!lastRoundFrames.empty()) {
        state.counters["last_round_median_us"] = lastRoundFrames[lastRoundFrames.size() / 2];
        state.counters["last_round_worst_us"] = lastRoundFrames.back();
    }
}

void BM_AutoplayMatch(benchmark::State& state) { autoplayMatches(state, 0); }
BENCHMARK(BM_AutoplayMatch)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AutoplayMatchWindy(benchmark::State& state) { autoplayMatches(state, 5); }
BENCHMARK(BM_AutoplayMatchWindy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SceneReload(benchmark::State& state) {
    registerScenes();
    engine::Log::setQuiet(true);
    engine::Settings::openInMemory();
    engine::Engine eng;
    eng.loadSceneNow(kMatchSceneName);
    for (auto _ : state) {
        engine::SceneManager::loadScene(kMatchSceneName);
        eng.frame(1.0f / 60.0f);  // the load happens at the end of the frame
    }
}
BENCHMARK(BM_SceneReload)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
