// The "Figures" scene: articulated figures on a lawn, to watch and bench the skeletons, the
// animation controllers and the limb rig. One walks a circle, one walks and stops, one kicks,
// a keeper dives to alternate sides, and one is switched limp and back every three seconds.
// At the origin a knock-down figure is hit by a ball every five seconds (from the front, the
// front left, the front right): it falls where the ball hits it, gets up with the blend and
// walks back to its place.
// `football --scene Figures` shows it; `--headless --trace` lists its anim, animevent and
// kinematic lines.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {

void buildFiguresScene(engine::Scene& scene);

}  // namespace scenes
