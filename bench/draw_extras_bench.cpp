// What drawing between physics steps and fitting the texts add to a window frame, in the
// last round of an autoplay match (the round with the most falling figures and balls about):
// per frame, the end-of-frame blend of the stepped poses, the extra cost of the blended
// matrices over the plain ones for every drawn mesh and figure bone, and fitting every UI
// text from scratch, as if nothing were kept between frames (the renderer keeps each fit
// until its text or place changes, so this is the worst case). Compare the sum with the
// window frame of render_bench. Needs the game's font; no display.
#include "app/AutoplayBot.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/RenderPose.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "match/ScoreManager.h"
#include "platform/FontLocator.h"
#include "platform/TextCache.h"
#include "platform/TextFit.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr uint64_t kSeed = 11;
using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool inLastRound() {
    const ScoreManager* sm = ScoreManager::_instance.get();
    return sm && std::max({sm->GameLevel, sm->AI0_playerLevel, sm->AI1_playerLevel}) >= ScoreManager::kLastRound;
}

// Every transform the renderer asks a matrix for: meshes and figure bones.
std::vector<const engine::Transform*> drawn(const engine::Scene& scene) {
    std::vector<const engine::Transform*> out;
    for (const engine::MeshRenderer* r : scene.liveComponents<engine::MeshRenderer>()) out.push_back(&r->transform());
    for (const engine::FigureRenderer* f : scene.liveComponents<engine::FigureRenderer>()) {
        out.push_back(&f->transform());
        for (const auto& bone : f->bones)
            if (bone) out.push_back(bone.get());
    }
    return out;
}

void BM_DrawExtrasLastRound(benchmark::State& state) {
    const auto fonts = platform::FontLocator::find("");
    platform::TextCache text;
    std::string error;
    if (!fonts || !text.open(*fonts, error)) {
        state.SkipWithError("the game's font is not installed");
        return;
    }
    registerScenes();
    engine::Log::setQuiet(true);
    std::vector<double> blend, matrices, fits, bodies;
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
        if (!eng.runUntil(inLastRound, 3600)) {
            state.SkipWithError("the match never reached its last round");
            return;
        }
        engine::RenderPose::setEnabled(true);
        const float canvasScale = engine::Canvas::fit(540, 960).w / engine::Canvas::kReferenceWidth;
        for (int i = 0; i < kFrames; ++i) {
            eng.frame(1.0f / 60.0f);
            auto t0 = Clock::now();
            engine::RenderPose::endFrame(0.5f);  // the frame's own blend, done once more
            blend.push_back(micros(Clock::now() - t0));

            const std::vector<const engine::Transform*> all = drawn(eng.scene());
            engine::Mat4 sink(0);
            t0 = Clock::now();
            for (const engine::Transform* t : all) sink += engine::RenderPose::matrix(*t);
            const double blended = micros(Clock::now() - t0);
            t0 = Clock::now();
            for (const engine::Transform* t : all) sink += t->localToWorldMatrix();
            matrices.push_back(std::max(0.0, blended - micros(Clock::now() - t0)));
            benchmark::DoNotOptimize(sink);

            t0 = Clock::now();
            for (const engine::UI::Placed& p : engine::UI::layout(eng.scene(), 540, 960))
                if (const auto* t = dynamic_cast<const engine::UIText*>(p.element))
                    benchmark::DoNotOptimize(platform::fitUiText(*t, p.rect.w, canvasScale * p.scale, text));
            fits.push_back(micros(Clock::now() - t0));
            bodies.push_back(static_cast<double>(all.size()));
        }
        eng.beforeInputSample = nullptr;
        engine::RenderPose::setEnabled(false);
    }
    state.counters["blend_us_median"] = median(blend);
    state.counters["blended_matrices_extra_us_median"] = median(matrices);
    state.counters["fit_all_texts_us_median"] = median(fits);
    state.counters["drawn_transforms_median"] = median(bodies);
}

BENCHMARK(BM_DrawExtrasLastRound)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
