// The game scene's UI: one canvas at the 1080×1920 reference size with three panels, exactly
// one of which the match shows at a time:
// - countdown: the big "3", "2", "1", "Go";
// - play: the level, the three competitors' names with their round bars, the fever bar, the
//   round text "0/5", a restart control and a swipe hint;
// - result: the win and loss banners (both hidden until the end), the results table (row
//   backgrounds, place badges, names), the final level and the CONTINUE button to the
//   progression screen.
// The builder returns every element the match classes need; the buttons' actions are wired
// by the scene once the match objects exist.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "match/MatchSetup.h"

#include <vector>

namespace scenes {

// The match's elements, and the buttons whose actions the scene wires.
struct HudParts : MatchHud {
    engine::Ref<engine::Button> playRestart, resultRestart;
    engine::Ref<engine::GameObject> hint;  // "Swipe from the ball to shoot!"
};

ResultPictures makeResultPictures();

HudParts buildHud(engine::Scene& scene, const ResultPictures& pictures);

}  // namespace scenes
