/*
 * Runs a figure through a loop of tap, lie and get up by feeding pointer, button and key events to
 * the engine's input. The tick is a state machine that moves on by at most one phase per call, so
 * a press and its release fall in different frames. One start time, reset between phases, serves
 * both waits.
 */
#include "app/DismountBot.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "obstacles/RagdollHelper.h"
#include "scenes/DismountScene.h"

using namespace engine;

namespace {
constexpr const char* kButton = "Fire1";
constexpr double kStandBeforeTap = 1.0;  // seconds the figure stands at the top before a tap
constexpr double kLieBeforeGetUp = 3.5;  // seconds after the tap before space is pressed

GameObject* figure() {
    if (!Engine::exists() || !Engine::get().hasScene()) return nullptr;
    return Engine::get().scene().find(scenes::kDismountFigureName);
}

bool standingAtTop(const GameObject& f) {
    const auto* helper = f.getComponent<RagdollHelper>();
    return helper && !helper->ragdolled() &&
           f.transform().position().y > scenes::DismountStairs::kTopHeight - 0.01f &&
           f.transform().position().z < 0;
}
}  // namespace

void DismountBot::tick() {
    const double now = Time::timeAsDouble();
    // The first tick starts the clock; counted from -1, a bot first ticked at 5 s would seem to
    // have waited 6 s already.
    if (phaseStart_ < 0) phaseStart_ = now;
    GameObject* f = figure();
    if (!f) return;
    switch (phase_) {
    case Phase::Waiting:
        // A frame away from the top restarts the wait, so the standing time must be unbroken. If
        // the tap finds no camera or chest, the phase stays and the next frame tries again.
        if (!standingAtTop(*f)) phaseStart_ = now;
        else if (now - phaseStart_ >= kStandBeforeTap && tapFigure()) phase_ = Phase::Tapping;
        break;
    case Phase::Tapping:
        Input::pushButton(kButton, false);
        ++taps_;
        phase_ = Phase::Lying;
        phaseStart_ = now;
        break;
    case Phase::Lying:
        if (now - phaseStart_ >= kLieBeforeGetUp) {
            Input::pushKey(Key::Space, true);
            phase_ = Phase::GettingUp;
        }
        break;
    case Phase::GettingUp:
        Input::pushKey(Key::Space, false);
        // Counts key presses, not successful rises; Waiting then holds until the figure stands at
        // the top.
        ++getUps_;
        phase_ = Phase::Waiting;
        phaseStart_ = now;
        break;
    }
}

bool DismountBot::tapFigure() {
    GameObject* f = figure();
    const Camera* cam = f ? f->scene().mainCamera() : nullptr;
    const auto* animator = f ? f->getComponent<Animator>() : nullptr;
    const Transform* chest = animator ? animator->getBoneTransform(HumanBone::Chest) : nullptr;
    if (!cam || !chest) return false;
    const Vec3 p = cam->worldToScreenPoint(chest->position());
    Input::setPointer(Vec2(p.x, p.y));
    Input::pushButton(kButton, true);
    return true;
}
