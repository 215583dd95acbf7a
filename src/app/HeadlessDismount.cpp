/*
 * Loads the scene, ticks the bot through the engine's input hook, then reads the score off the
 * figure after the last frame. Results are written only at the end, so a failed load leaves them
 * untouched.
 */
#include "app/HeadlessDismount.h"

#include "app/DismountBot.h"
#include "app/HeadlessMatch.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "obstacles/StairDismount.h"
#include "scenes/DismountScene.h"

using namespace engine;

bool runHeadlessDismount(Engine& eng, const DismountOptions& o, DismountRun& out) {
    if (!eng.loadSceneNow(scenes::kDismountSceneName)) return false;
    DismountBot bot;
    if (o.autoplay) eng.beforeInputSample = [&bot] { bot.tick(); };
    const int total = o.frames < 0 ? kDismountDefaultFrames : o.frames;
    for (int frame = 0; frame < total; ++frame) {
        eng.frame(kHeadlessFrameTime);
        if (o.afterFrame) o.afterFrame();
    }
    // The hook refers to the local bot, so it must be cleared before the bot goes out of scope.
    eng.beforeInputSample = nullptr;
    out.taps = bot.taps();
    out.getUps = bot.getUps();
    const GameObject* figure = eng.scene().find(scenes::kDismountFigureName);
    const auto* dismount = figure ? figure->getComponent<StairDismount>() : nullptr;
    out.score = dismount ? dismount->score : 0;
    return true;
}
