// SetBallPath: draws an opponent's flight path at random before each of its shots.
//
// The first point stays where the scene put it (at the opponent's ball). The middle and the
// last point go out sideways on one side of the goal's centre line, at most 2 m (the last
// one then shifted by the wind), and the last point gets a random height whose range shrinks
// as the stored environment (`GameManager.LevelNumber`) grows: later matches shoot flatter.
// The depth (z) of both points never changes.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <optional>

class SetBallPath : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> F_Point;
    engine::Ref<engine::Transform> M_Point;
    engine::Ref<engine::Transform> L_Point;
    float WindIntensity = 0;  // sideways offset of the last point

    void SetPath();

    struct HeightRange {
        float low, high;
    };
    // The last point's height range for an environment; none below 0 (the height stays).
    static std::optional<HeightRange> HeightRangeFor(int levelNumber);
};
