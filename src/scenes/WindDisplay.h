// The wind of the game scene: what the player reads it from and what shows it blowing.
//
// - On the play panel, top right under the scoreboard: the arrow ("Img_Arrow", a picture of
//   one, two or three chevrons pointing the way the wind blows, by its strength) with its gust
//   streaks fluttering behind it (the arrow's animator), and under it the wind's value
//   ("Txt_Wind", empty until a wind is chosen). The arrow is drawn pointing to -x; a wind
//   towards +x turns it half round.
// - Over the pitch, two effects of faint streaks drifting with the wind: one over the
//   shooting lane, one in front of the goal, each a small fixed pool of particles. A streak
//   is as long as its particle is fast, so without wind they show nothing.
#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "match/MatchSetup.h"

namespace scenes {

// The wind the scene holds for the levels without one.
inline constexpr float kSceneWind = 0;

MatchWind buildWindDisplay(engine::Scene& scene, engine::GameObject& playPanel);

}  // namespace scenes
