// The knock-down figure of the stairs: a tap on any of its limbs (or on any other body in
// view) knocks the figure down and shoves the tapped body along the tap's ray for 0.25 s;
// the space key gets it up again. On its first frame it gives every active limb body of the
// figure a RagdollPartScript, which scores each hard contact of that limb into `score` and
// shows the points as a floating text cloned from `scoreTextTemplate`.
// Needs a RagdollHelper on the same object and a main camera in the scene.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

class StairDismount : public engine::Behaviour {
public:
    int score = 0;                      // points collected
    engine::Template scoreTextTemplate;  // the floating points text

    void start() override;
    void update() override;
    // Where the next floating points text goes, above the limb that scored: texts that come
    // in one burst of knocks (within 0.4 s of each other) are stacked one line apart instead
    // of on top of each other, up to four high.
    engine::Vec3 nextPointsOffset();

private:
    void pushTappedBody();
    void shove();

    float impactEndTime = 0;
    engine::Ref<engine::Rigidbody> impactTarget;
    engine::Vec3 impact{0};
    float lastPointsAt_ = -1;
    int pointsInBurst_ = 0;
};
