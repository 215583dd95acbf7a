/*
 * Reports what a ball does to the current MatchRules and takes the ball from its flight to plain
 * physics. With no rules present the reports are skipped, and goals, knock-downs and streaks also
 * need an owner. EndShot and CountGoal share the scored, ended and broken-streak fields, so they
 * may come in either order. LieAsScenery comes last, since it removes the components the other
 * steps work on.
 */
#include "shot/BallBehaviour.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "shot/DontGoThroughThings.h"
#include "shot/ParabolaController_Demo.h"

#include <algorithm>

void BallBehaviour::start() {
    _parabola = getComponent<ParabolaController_Demo>();
    _rbody = getComponent<engine::Rigidbody>();
    istouch = false;
    isGoal = false;
}

void BallBehaviour::onCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    // A bounce on the pitch while the ball can still score is ignored.
    if (other && other->compareTag("DrawSurface") && isGoal) LandAfterGoal();
}

bool BallBehaviour::InPlay() const {
    // Before start() has filled _rbody the body is looked up here, but not stored, as the method
    // is const.
    const engine::Rigidbody* body = _rbody ? _rbody.get() : getComponent<engine::Rigidbody>();
    return body && !body->isKinematic();
}

void BallBehaviour::EarnBonus() const {
    if (MatchRules* rules = MatchRules::current()) rules->EarnBonus(bonusOwner());
}

void BallBehaviour::CountKnockDown(KnockDown kind) const {
    const std::optional<int> who = owner();
    if (MatchRules* rules = MatchRules::current(); rules && who) rules->CountKnockDown(*who, kind);
}

void BallBehaviour::Impulse(engine::HapticStrength strength) const {
    if (feltByPlayer_) engine::Haptics::impulse(strength);
}

void BallBehaviour::HitCue() const {
    if (MatchRules* rules = MatchRules::current()) rules->PlayHitCue();
}

void BallBehaviour::Touched(const engine::GameObject& what) {
    // Compared by address, so two objects sharing a name are each traced once.
    const bool known = std::any_of(touched_.begin(), touched_.end(), [&](const auto& t) { return t == &what; });
    if (known) return;
    touched_.emplace_back(&what);
    engine::Trace::contact(gameObject().name, what.name);
}

void BallBehaviour::Saved() { ProcessBall(); }

void BallBehaviour::EndShot() {
    // A call before the kick leaves shotEnded_ unset, so the real end still counts later.
    if (shotEnded_ || !InPlay()) return;
    shotEnded_ = true;
    const std::optional<int> who = owner();
    if (scored_ || !who) return;
    if (MatchRules* rules = MatchRules::current()) endedStreak_ = rules->EndStreak(*who);
}

void BallBehaviour::CountGoal() {
    isGoal = true;
    scored_ = true;
    const std::optional<int> who = owner();
    MatchRules* rules = MatchRules::current();
    if (!rules || !who) return;
    // Must come before CountGoal: a broken run of 1 is put back to 1, then this goal makes it 2.
    if (endedStreak_ > 0) rules->ResumeStreak(*who, endedStreak_);  // a shot that scores never ends it
    endedStreak_ = 0;
    rules->CountGoal(*who);
}

void BallBehaviour::ProcessBall() {
    if (_rbody) _rbody->setUseGravity(true);
    if (_parabola) _parabola->setEnabled(false);
}

void BallBehaviour::DropIntoNet() {
    // Unlike ProcessBall, this looks its components up, so it also works before start().
    if (engine::Rigidbody* body = Body()) body->setUseGravity(true);
    if (auto* flight = getComponent<ParabolaController_Demo>()) flight->setEnabled(false);
}

engine::Rigidbody* BallBehaviour::Body() {
    if (!_rbody) _rbody = getComponent<engine::Rigidbody>();
    return _rbody.get();
}

void BallBehaviour::Push(float impulse) {
    if (engine::Rigidbody* body = Body())
        body->addRelativeForce(transform().forward() * impulse, engine::ForceMode::Impulse);
}

namespace {
template <class T>
void destroyComponentOf(engine::GameObject& go) {
    if (T* c = go.getComponent<T>()) engine::destroy(c);
}
}  // namespace

void BallBehaviour::LieAsScenery() {
    // Must run first: InPlay() needs the body that is destroyed below.
    EndShot();
    engine::GameObject& ball = gameObject();
    engine::destroy(_parabola);
    destroyComponentOf<engine::ParticleCollider>(ball);
    destroyComponentOf<engine::ParticleRigidbody>(ball);
    destroyComponentOf<DontGoThroughThings>(ball);
    engine::destroy(_rbody);
    destroyComponentOf<engine::SphereCollider>(ball);
    destroyComponentOf<engine::TrailRenderer>(ball);
    ball.isStatic = true;
}
