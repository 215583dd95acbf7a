// The "Figures" scene: articulated figures on a lawn, to watch and bench the skeletons, the
// animation controllers and the limb rig. One walks a circle, one walks and stops, one kicks,
// a keeper dives to alternate sides, and one is switched limp and back every three seconds.
// `football --scene Figures` shows it; `--headless --trace` lists its anim, animevent and
// kinematic lines.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void buildFiguresScene(engine::Scene& scene);

}  // namespace scenes
