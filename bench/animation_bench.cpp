// What the animation pass costs: 20 figures on the game's controllers (eight walkers blending
// a 2D walk, six kickers kicking now and then, six keepers side-stepping and diving), one
// AnimationPass::run of a 1/60 s frame per iteration, clip events dispatched to a behaviour on
// each figure. No physics runs: the time is the posing alone.
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "scenes/Figures.h"
#include "scenes/SceneKit.h"
#include "scenes/controllers/Controllers.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Listener : public engine::Behaviour {
public:
    int calls = 0;
    bool onAnimationEvent(std::string_view) override { return ++calls > 0; }
};

void AnimationPass20Figures(benchmark::State& state) {
    engine::Settings::openInMemory();
    engine::Log::setQuiet(true);
    engine::Engine eng;
    engine::Scene& scene = eng.loadEmptyScene();
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 20; ++i) {
        engine::GameObject& root = scenes::makeObject(scene, "Figure" + std::to_string(i), nullptr, engine::Vec3(i * 1.5f, 0, 0));
        scenes::buildFigure(root, scenes::looks::walker());
        root.addComponent<Listener>();
        const engine::ControllerRef controller = i < 8    ? scenes::controllers::walker()
                                                 : i < 14 ? scenes::controllers::kicker()
                                                          : scenes::controllers::keeper();
        animators.push_back(&scenes::animateFigure(root, controller));
    }
    for (int i = 0; i < 8; ++i) {
        animators[i]->setBool("Moving", true);
        animators[i]->setFloat("Turn", 0.3f * static_cast<float>(i % 3) - 0.3f);
    }
    for (int i = 14; i < 20; ++i) {
        animators[i]->setBool("Moving", true);
        animators[i]->setFloat(i % 2 ? "Left" : "Right", 1);
    }
    eng.frames(2);
    constexpr float dt = 1.0f / 60;
    int frame = 0;
    for (auto _ : state) {
        // Every second a kicker kicks and a keeper dives or gets up.
        if (frame % 60 == 0) {
            const int k = 8 + (frame / 60) % 6;
            animators[k]->setBool("Kick", true);
            engine::Animator& keeper = *animators[14 + (frame / 60) % 6];
            keeper.setBool("Jump", !keeper.getBool("Jump"));
            keeper.setFloat("JumpValueY", static_cast<float>((frame / 60) % 2));
        } else if (frame % 60 == 9) {
            animators[8 + (frame / 60) % 6]->setBool("Kick", false);
        }
        ++frame;
        scene.animation().run(dt);
    }
}
BENCHMARK(AnimationPass20Figures)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
