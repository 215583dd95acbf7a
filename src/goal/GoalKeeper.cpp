/*
 * Drives the goalkeeper through timed routines and the events of its animation clips. start()
 * blinks it in and begins the patrol; update() keeps the zone it stands in current, and both the
 * choice of walk and the choice of dive read that zone. A kick starts PlayAnim, whose dive raises
 * the animator's "Jump"; goforBall keeps it up until Fl, started through GoForBallFalse, lets it
 * drop. A ball in flight that strikes the body ends all this by swapping the keeper for a ragdoll.
 */
#include "goal/GoalKeeper.h"

#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "goal/KeeperRecord.h"
#include "shot/BallBehaviour.h"

#include <initializer_list>
#include <utility>

engine::Ref<GoalKeeper> GoalKeeper::_instance;

namespace {

constexpr float kBlinkStep = 0.1f;
constexpr float kDiveDelay = 0.3f;
constexpr float kDiveEndDelay = 0.5f;
constexpr int kBlinkChild = 1;  // the child whose renderer blinks
constexpr int kWalkEvery = 3;   // patrol calls per new walk
constexpr float kZoneEdge = 0.5f;
constexpr float kZoneEnd = 1.5f;

constexpr float kLeftDive = 0, kRightDive = 1;

// Impulses along the keeper's own axes.
constexpr float kCenterTopUp = 25;
constexpr float kDownLeftRight = 30;
constexpr float kDownRightRight = -30;
constexpr float kStepLeftRight = 20;
constexpr float kStepRightRight = -20;

}  // namespace

void GoalKeeper::awake() {
    _instance = this;
}

void GoalKeeper::start() {
    _rbody = getComponent<engine::Rigidbody>();
    _anim = getComponent<engine::Animator>();
    startpos = transform().position();
    // Kinematic during the blink, so physics does not move the keeper and Impulse() ignores
    // requests; WaitForit releases it.
    if (_rbody) _rbody->setKinematic(true);
    startRoutine(WaitForit());
}

engine::Routine GoalKeeper::WaitForit() {
    // Five steps of 0.1 s make the 0.5 s blink. The last step hides the keeper, so the line after
    // the loop has to show it again.
    for (const bool visible : {false, true, false, true, false}) {
        SetBlinkVisible(visible);
        co_await engine::wait(kBlinkStep);
    }
    SetBlinkVisible(true);
    if (_rbody) _rbody->setKinematic(false);
    SetAnimLOrR();
}

void GoalKeeper::SetBlinkVisible(bool visible) {
    // Needs at least two children; with fewer there is nothing to blink. Only the renderers are
    // switched, the child object itself stays active.
    if (transform().childCount() <= kBlinkChild) return;
    const engine::GameObject& blinking = transform().child(kBlinkChild)->gameObject();
    if (auto* figure = blinking.getComponent<engine::FigureRenderer>()) figure->setEnabled(visible);
    if (auto* mesh = blinking.getComponent<engine::MeshRenderer>()) mesh->setEnabled(visible);
}

// The ranges are tested in order: -0.5 is Center, 0.5 is Right, -0.51 is Left. At exactly ±1.5 and
// beyond, `last` comes back, so a keeper that walks from Right to 1.6 still counts as Right.
GoalKeeper::dir GoalKeeper::ZoneAt(float x, dir last) {
    if (x >= -kZoneEdge && x < kZoneEdge) return dir::Center;
    if (x >= kZoneEdge && x < kZoneEnd) return dir::Right;
    if (x > -kZoneEnd && x <= -kZoneEdge) return dir::Left;
    return last;
}

void GoalKeeper::update() {
    GoalKeeperDirection = ZoneAt(transform().position().x, GoalKeeperDirection);
    // "Jump" lasts only while goforBall is set, so a jump raised by a clip event outside a dive is
    // dropped at the next update.
    if (_anim && !goforBall && _anim->getBool("Jump")) _anim->setBool("Jump", false);
}

// Anims starts at 2, so the first call reaches 3 and starts a walk at once; the next two calls
// only clear "Moving". From a side zone the walk heads for the other side, from Center it goes
// either way.
void GoalKeeper::SetAnimLOrR() {
    if (!_anim) return;
    _anim->setBool("Moving", false);
    if (++Anims != kWalkEvery) return;
    Anims = 0;
    _anim->setBool("Moving", true);
    bool towardsLeft = false;
    switch (GoalKeeperDirection) {
        case dir::Right: towardsLeft = true; break;
        case dir::Left: towardsLeft = false; break;
        case dir::Center: towardsLeft = engine::Random::range(0, 2) == 0; break;
    }
    _anim->setFloat("Left", towardsLeft ? 1.0f : 0.0f);
    _anim->setFloat("Right", towardsLeft ? 0.0f : 1.0f);
}

void GoalKeeper::SetAnim(Direction _balldirection) {
    // A keeper knocked over earlier in this frame is already on its way out: it dives no more.
    if (!enabled() || !isLive()) return;
    startRoutine(PlayAnim(_balldirection));
}

engine::Routine GoalKeeper::PlayAnim(Direction _balldirection) {
    co_await engine::wait(kDiveDelay);
    // Set before the jump, or update() would clear "Jump" again. The zone is read after the wait
    // too: it is where the keeper stands at the dive, not at the kick.
    goforBall = true;
    using D = Direction;
    const dir zone = GoalKeeperDirection;
    switch (_balldirection) {
        case D::TopLeft: JumpLeft(); break;
        case D::DownLeft:
            // Already on the left, it dives right. Otherwise "Jump" has to be tested before
            // JumpLeft(), which sets it; a dive under way gets no second impulse.
            if (zone == dir::Left) {
                JumpRight();
            } else if (!(_anim && _anim->getBool("Jump"))) {
                JumpLeft();
                JumpOn_DownLeft();
            }
            break;
        // From the Center zone, CenterTop dives left while CeterDown and TopRight dive right.
        case D::CenterTop: zone == dir::Left ? JumpRight() : JumpLeft(); break;
        case D::CeterDown: zone == dir::Right ? JumpLeft() : JumpRight(); break;
        case D::TopRight: zone == dir::Right ? JumpLeft() : JumpRight(); break;
        case D::DownRight: JumpRight(); break;
    }
}

// A dive under way is neither restarted nor switched to the other side: while "Jump" is set,
// further calls change nothing.
void GoalKeeper::Dive(float side) {
    if (!_anim || _anim->getBool("Jump")) return;
    _anim->setBool("Jump", true);
    _anim->setFloat("JumpValueX", 1);
    _anim->setFloat("JumpValueY", side);
    _anim->setBool("Moving", false);
}

void GoalKeeper::JumpLeft() { Dive(kLeftDive); }
void GoalKeeper::JumpRight() { Dive(kRightDive); }
// The centre jumps have no pose of their own: up plays the left dive, down the right one.
void GoalKeeper::JumpCenterUp() { JumpLeft(); }
void GoalKeeper::JumpCenterDown() { JumpRight(); }

void GoalKeeper::GoForBallFalse() {
    startRoutine(Fl());
}

engine::Routine GoalKeeper::Fl() {
    co_await engine::wait(kDiveEndDelay);
    goforBall = false;
    // Makes the call below the third one, so a walk starts right away instead of two calls later.
    Anims = 2;
    SetAnimLOrR();
}

void GoalKeeper::Impulse(const engine::Vec3& impulse) {
    // A kinematic body (the keeper blinking in) takes no impulse.
    if (_rbody && !_rbody->isKinematic()) _rbody->addForce(impulse, engine::ForceMode::Impulse);
}

void GoalKeeper::JumpOn_CenterTop() { Impulse(transform().up() * kCenterTopUp); }
// The left operations push along the positive right() axis and the right ones along the negative,
// here and in Left() and Right().
void GoalKeeper::JumpOn_DownLeft() { Impulse(transform().right() * kDownLeftRight); }
void GoalKeeper::JumpOn_DownRight() { Impulse(transform().right() * kDownRightRight); }
void GoalKeeper::Left() { Impulse(transform().right() * kStepLeftRight); }
void GoalKeeper::Right() { Impulse(transform().right() * kStepRightRight); }

bool GoalKeeper::onAnimationEvent(std::string_view operation) {
    using Op = void (GoalKeeper::*)();
    static constexpr std::pair<std::string_view, Op> kOperations[] = {
        {"SetAnimLOrR", &GoalKeeper::SetAnimLOrR},
        {"GoForBallFalse", &GoalKeeper::GoForBallFalse},
        {"JumpLeft", &GoalKeeper::JumpLeft},
        {"JumpRight", &GoalKeeper::JumpRight},
        {"JumpCenterUp", &GoalKeeper::JumpCenterUp},
        {"JumpCenterDown", &GoalKeeper::JumpCenterDown},
        {"JumpOn_CenterTop", &GoalKeeper::JumpOn_CenterTop},
        {"JumpOn_DownLeft", &GoalKeeper::JumpOn_DownLeft},
        {"JumpOn_DownRight", &GoalKeeper::JumpOn_DownRight},
        {"Left", &GoalKeeper::Left},
        {"Right", &GoalKeeper::Right},
    };
    // Names must match exactly; an unknown one runs nothing and returns false.
    for (const auto& [name, op] : kOperations) {
        if (name != operation) continue;
        (this->*op)();
        return true;
    }
    return false;
}

// Only a ball still on its shot's flight knocks the keeper over: a rebound (handed over to
// physics, `istouch`), a ball lying spent (its ball behaviour gone) and a keeper already going
// down (trunk and head struck in one step) change nothing.
void GoalKeeper::onCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other || !other->compareTag("Ball") || !isLive()) return;
    const BallBehaviour* ball = other->getComponent<BallBehaviour>();
    if (!ball || ball->istouch) return;
    ball->EarnBonus();
    ball->HitCue();
    KeeperRecord::count(KeeperRecord::current().knockOvers, *other);
    KnockOver();
}

void GoalKeeper::KnockOver() {
    if (MatchRules* rules = MatchRules::current()) rules->KeeperKnockedOver();
    // The pose is taken before destroy, so the ragdoll appears where the keeper stood. Without a
    // ragdoll the keeper just goes.
    const engine::Vec3 at = transform().position();
    const engine::Quat turn = transform().rotation();
    engine::destroy(&gameObject());
    if (_ragdoll) engine::instantiate(_ragdoll, at, turn);
}
