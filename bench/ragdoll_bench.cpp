// What a get-up costs: 10 knock-down figures on the walker controller standing 3 m apart on a
// lawn. Each iteration times the 33 frames (0.55 s) of one get-up of all ten at once (the
// realign-and-blend late tick, the kinematic limbs following their bones in the physics step,
// the animation), against the same 33 frames with the figures simply animated. The knock-down
// and the 1.5 s of lying before each get-up run untimed. Compare the two `frame_us` counters.
// A third case times the first second of a fall of all ten.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "obstacles/RagdollHelper.h"
#include "scenes/RagdollTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/controllers/Controllers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kFigures = 10;
constexpr int kGetUpFrames = 33;
constexpr float kDt = 1.0f / 60;

struct Lawn {
    engine::Engine eng;
    std::vector<RagdollHelper*> figures;

    Lawn() {
        engine::Settings::openInMemory();
        engine::Log::setQuiet(true);
        engine::Scene& scene = eng.loadEmptyScene();
        scene.build([&] {
            scenes::addBox(scenes::makeObject(scene, "Ground", nullptr, engine::Vec3(0, -0.5f, 0)), engine::Vec3(80, 1, 80));
            for (int i = 0; i < kFigures; ++i) {
                engine::GameObject& root = scenes::makeObject(scene, "Figure" + std::to_string(i), nullptr,
                                                              engine::Vec3(3.0f * (i % 5), 0, 3.0f * (i / 5)));
                figures.push_back(&scenes::addKnockDownRig(root, scenes::looks::walker(), scenes::controllers::walker()));
            }
        });
        eng.frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng.frame(kDt);
    }
};

void run(benchmark::State& state, bool getUp) {
    Lawn lawn;
    for (auto _ : state) {
        state.PauseTiming();
        if (getUp) {
            for (RagdollHelper* f : lawn.figures) f->setRagdolled(true);
            lawn.frames(90);
            for (RagdollHelper* f : lawn.figures) f->setRagdolled(false);
        }
        state.ResumeTiming();
        lawn.frames(kGetUpFrames);
    }
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * kGetUpFrames * 1e-6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The first second of a fall: all ten knocked down at once, then 60 frames timed; they get
// up untimed before the next round.
void TenFiguresFalling(benchmark::State& state) {
    Lawn lawn;
    for (auto _ : state) {
        for (RagdollHelper* f : lawn.figures) f->setRagdolled(true);
        lawn.frames(60);
        state.PauseTiming();
        for (RagdollHelper* f : lawn.figures) f->setRagdolled(false);
        lawn.frames(60);
        state.ResumeTiming();
    }
    state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60 * 1e-6,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void TenFiguresAnimated(benchmark::State& state) { run(state, false); }
void TenFiguresGettingUp(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(TenFiguresAnimated)->Unit(benchmark::kMillisecond);
BENCHMARK(TenFiguresGettingUp)->Unit(benchmark::kMillisecond);
BENCHMARK(TenFiguresFalling)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
