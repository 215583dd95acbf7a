// What a frame of the knock-down stairs costs while the figure tumbles down the flight: each
// iteration loads the "Dismount" scene, lets the figure stand a second, taps its chest through
// the input as a player would (untimed), then times each of the next 150 frames (2.5 s: the
// fall, the knocks with their floating texts, the settling) one by one. The same frames with
// nobody tapping (the figure standing, the box jumping) are the baseline. Counters: the
// median and the worst frame over all iterations, in microseconds.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "scenes/DismountScene.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kTumbleFrames = 150;
constexpr float kDt = 1.0f / 60;

void tapChest(engine::Engine& eng) {
    const engine::GameObject* figure = eng.scene().find(scenes::kDismountFigureName);
    const engine::Transform* chest = figure->getComponent<engine::Animator>()->getBoneTransform(engine::HumanBone::Chest);
    const engine::Vec3 p = eng.scene().mainCamera()->worldToScreenPoint(chest->position());
    engine::Input::setPointer(engine::Vec2(p.x, p.y));
    engine::Input::pushButton("Fire1", true);
    eng.frame(kDt);
    engine::Input::pushButton("Fire1", false);
    eng.frame(kDt);
}

void run(benchmark::State& state, bool tap) {
    engine::Engine eng;
    engine::Settings::openInMemory();
    engine::Log::setQuiet(true);
    registerScenes();
    std::vector<double> frameUs;
    for (auto _ : state) {
        state.PauseTiming();
        eng.loadSceneNow(scenes::kDismountSceneName);
        eng.frames(60, kDt);
        if (tap) tapChest(eng);
        state.ResumeTiming();
        for (int i = 0; i < kTumbleFrames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            eng.frame(kDt);
            frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(frameUs.begin(), frameUs.end());
    state.counters["median_us"] = frameUs[frameUs.size() / 2];
    state.counters["worst_us"] = frameUs.back();
}

void DismountStanding(benchmark::State& state) { run(state, false); }
void DismountTumbling(benchmark::State& state) { run(state, true); }

}  // namespace

BENCHMARK(DismountStanding)->Unit(benchmark::kMillisecond);
BENCHMARK(DismountTumbling)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
