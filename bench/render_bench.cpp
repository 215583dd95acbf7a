// Frames in the window, under Xvfb at 540×960 with Mesa's software GL: the time per rendered
// frame early in an autoplay match and in its last round (median and 99th percentile, wall
// and whole-process CPU), and the share of the frame spent rendering and presenting.
// Run it under a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/release/render_bench
#include "app/AutoplayBot.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "match/ScoreManager.h"
#include "platform/Platform.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kFrames = 420;
constexpr int kWarmUpFrames = 60;  // shader builds, first uploads and text textures
constexpr uint64_t kSeed = 11;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

bool inLastRound() {
    const ScoreManager* sm = ScoreManager::_instance.get();
    return sm && std::max({sm->GameLevel, sm->AI0_playerLevel, sm->AI1_playerLevel}) >= ScoreManager::kLastRound;
}

void renderMatch(benchmark::State& state, bool lastRound) {
    if (!platform::displayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    registerScenes();
    engine::Log::setQuiet(true);
    std::vector<double> wall, cpu, present, draws;
    double renderSum = 0, totalSum = 0;
    for (auto _ : state) {
        engine::Settings::openInMemory();
        engine::Random::seed(kSeed);
        engine::Engine eng;
        engine::Screen::setSize(540, 960);
        if (!eng.loadSceneNow("2")) {
            state.SkipWithError("no game scene");
            return;
        }
        AutoplayBot bot(kSeed);
        eng.beforeInputSample = [&] { bot.tick(); };
        if (lastRound && !eng.runUntil(inLastRound, 3600)) {
            state.SkipWithError("the match never reached its last round");
            return;
        }
        std::vector<platform::FrameTiming> timings;
        platform::WindowOptions w;
        w.frames = kFrames;
        w.timings = &timings;
        w.samples = static_cast<int>(state.range(0));
        if (platform::runWindow(eng, w) != 0) {
            state.SkipWithError("the window did not run");
            return;
        }
        eng.beforeInputSample = nullptr;
        for (size_t i = kWarmUpFrames; i < timings.size(); ++i) {
            wall.push_back(timings[i].totalMs);
            cpu.push_back(timings[i].cpuMs);
            present.push_back(timings[i].presentMs);
            draws.push_back(timings[i].draws);
            renderSum += timings[i].renderMs;
            totalSum += timings[i].totalMs;
        }
    }
    state.counters["frame_median_ms"] = percentile(wall, 0.5);
    state.counters["frame_p99_ms"] = percentile(wall, 0.99);
    state.counters["cpu_median_ms"] = percentile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = percentile(cpu, 0.99);
    state.counters["present_median_ms"] = percentile(present, 0.5);
    state.counters["draws_median"] = percentile(draws, 0.5);
    state.counters["render_share"] = totalSum > 0 ? renderSum / totalSum : 0;
}

void BM_WindowEarlyInMatch(benchmark::State& state) { renderMatch(state, false); }
void BM_WindowLastRound(benchmark::State& state) { renderMatch(state, true); }

// The argument is the multisampling: none (the default on a software renderer) and 4x.
BENCHMARK(BM_WindowEarlyInMatch)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(4);
BENCHMARK(BM_WindowLastRound)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
