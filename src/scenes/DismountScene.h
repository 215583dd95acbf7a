// The "Dismount" scene: a knock-down figure at the top of a flight of stairs. A tap on the
// figure shoves it down the stairs (StairDismount); every hard knock of a limb scores its
// points as a floating text and adds them to the score at the top of the screen; the space
// key gets the figure up, and once standing it walks back up to the top of the stairs. A
// BoxJump box leaps along the lawn beside the stairs. "BACK" returns to the menu.
// `football --scene Dismount` shows it; with `--autoplay` a bot taps the figure and presses
// space, as a player would.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <string_view>

class RagdollHelper;
class StairDismount;

namespace engine {
class Animator;
class UIText;
}  // namespace engine

namespace scenes {

inline constexpr const char* kDismountSceneName = "Dismount";
inline constexpr const char* kDismountFigureName = "StairFigure";

void buildDismountScene(engine::Scene& scene);

// The flight of stairs: the top landing's height and the ground height under a point.
struct DismountStairs {
    static constexpr float kTopHeight = 4.5f;
    static constexpr float kStepRise = 0.5f;
    static constexpr float kStepDepth = 1.1f;
    static constexpr int kSteps = 8;
    static constexpr float kCentreX = -3.5f;
    static constexpr float kWidth = 5;
    static constexpr float kLandingDepth = 2;
    // The height of the stairs' surface at (x, z), 0 off the stairs.
    static float surfaceAt(float x, float z);
};

// Shows the figure's score in `scoreText`.
class DismountHud : public engine::Behaviour {
public:
    engine::Ref<StairDismount> figure;
    engine::Ref<engine::UIText> scoreText;

    void update() override;

private:
    int shown_ = -1;
};

// Once the figure stands again after a fall, walks it back up to where it stood at the top
// of the stairs, turns it to its old facing and shows the "PUSH ME!" text over it.
class DismountClimbBack : public engine::Behaviour {
public:
    float speed = 1.6f;
    engine::Template hint;  // a DestoryText shown over the figure's head whenever it is back

    void start() override;
    void update() override;
    bool onAnimationEvent(std::string_view operation) override { return operation == "Step"; }

private:
    void showHint();

    engine::Animator* animator_ = nullptr;
    RagdollHelper* helper_ = nullptr;
    engine::Vec3 home_{0};
    engine::Quat homeFacing_{1, 0, 0, 0};
    bool walking_ = false;
    bool wasDown_ = false;
};

}  // namespace scenes
