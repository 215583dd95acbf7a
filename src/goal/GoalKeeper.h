// GoalKeeper: the keeper in front of the goal.
//
// It blinks in (0.5 s, kinematic), then patrols sideways: its walk clips call SetAnimLOrR as
// each side-step ends, and every third call starts a new walk chosen by the zone it stands
// in. At the player's kick (SetAnim) it dives 0.3 s later, the side chosen from the shot's
// goal zone and its own zone; the dive clip calls GoForBallFalse once it is down, and half a
// second later the keeper patrols again. A fresh ball that strikes its body knocks it over:
// it sets that competitor's bonus flag (the goal becomes worth 2), plays the hit cue, asks the
// match controller for a new keeper 2 s later, and a ragdoll clone takes its place.
// The clips may also call the impulse operations (Left, Right, JumpOn_...) to carry the body
// sideways or up; while the body is kinematic those do nothing.
#pragma once

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "shot/KeeperDive.h"

#include <cstdint>
#include <string_view>

namespace engine {
class Rigidbody;
}

class GoalKeeper final : public KeeperDive {
public:
    // The zone the keeper stands in, from its x: Left below -0.5, Right from 0.5 on.
    enum class dir : std::int32_t { Center = 0, Left = 1, Right = 2 };

    static engine::Ref<GoalKeeper> _instance;

    engine::Ref<engine::GameObject> Ball;  // scene content; the game never reads it
    float _speed = 0;                      // scene content; the game never reads it
    engine::Ref<engine::Animator> _anim;
    bool goforBall = false;
    dir GoalKeeperDirection = dir::Center;
    engine::Template _ragdoll;

    void awake() override;
    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    bool onAnimationEvent(std::string_view operation) override;

    // The kick: dives 0.3 s later towards `_balldirection` (nothing while disabled).
    void SetAnim(Direction _balldirection) override;
    void SetAnimLOrR();  // one patrol step
    void JumpLeft();
    void JumpRight();
    void JumpCenterUp();
    void JumpCenterDown();
    void GoForBallFalse();  // the dive is over: patrol again 0.5 s from now
    // Impulses on the keeper's body along its own axes.
    void JumpOn_CenterTop();
    void JumpOn_DownLeft();
    void JumpOn_DownRight();
    void Left();
    void Right();

    // The zone for a keeper at `x`, or `last` where the zones end (beyond ±1.5).
    static dir ZoneAt(float x, dir last);

private:
    engine::Routine WaitForit();
    engine::Routine PlayAnim(Direction _balldirection);
    engine::Routine Fl();
    void Dive(float side);  // "JumpValueY" 0 is the left dive, 1 the right one
    void Impulse(const engine::Vec3& impulse);
    void SetBlinkVisible(bool visible);
    void KnockOver();

    int Anims = 2;
    engine::Ref<engine::Rigidbody> _rbody;
    engine::Vec3 startpos{0};
};
