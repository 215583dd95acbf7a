// AirManager: the match's wind, chosen once as the game scene starts.
//
// On its first frame it reads the stored "TotalLevel". Below level 5 there is no wind to see:
// the arrow's object is switched off, `Wind_Number` keeps the scene's value and the wind
// effects stop (never pushed, their streaks would stand still, which draws nothing). From level 5
// on it draws a wind in [-2, 2] from the match's seeded random source and shows it: the value
// in `Txt_Wind` (general number format), the arrow's picture by strength, its animator's
// "Wind_Number" (1 for a wind towards +x, else 0), the arrow turned (0, 0, 180) for a wind
// towards +x, and both wind effects pushed along x by 2 × the wind. Either way it hands
// `Wind_Number` to the player's stroke capture and to both opponents' path setters, which add
// it sideways to the end of every shot path, and then removes itself (its object stays).
// A match scene makes it before its match controller, so it acts before the first balls are
// placed and the opponents' first paths carry the wind as well.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "engine/UI.h"

#include <memory>
#include <vector>

class PathCreator;
class SetBallPath;

class AirManager : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> Txt_Wind;
    engine::Ref<engine::Transform> Img_Arrow;  // its object has a UIImage and an Animator
    float Wind_Number = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> _effects;          // two
    std::vector<std::shared_ptr<const engine::Picture>> Wind_Icon;    // three, weakest first
    engine::Ref<PathCreator> _path;
    std::vector<engine::Ref<SetBallPath>> _setballPath;

    void start() override;

    // The first stored level with wind.
    static constexpr int kFirstWindyLevel = 5;
    // How the arrow shows a wind: the icon by its strength (up to 0.5 the first, up to 1.5
    // the second, then the third, either way), and for a wind towards +x (above 0; 0 is not)
    // the animator's "Wind_Number" 1 and the arrow turned half round.
    struct ArrowLook {
        int icon;
        float parameter;
        engine::Vec3 rotation;  // Euler degrees
    };
    static ArrowLook LookOf(float wind);

private:
    void ChooseWind();
    void ShowWind();
    void StillEffects();
    void HandWindToPaths();
};
