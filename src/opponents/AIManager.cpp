/*
 * Drives both opponents through one set of functions, each working on the Shooter entry picked by
 * index. GenerateBall fills the entry with a fresh ball and disarms the kicker, and the routine
 * begun by BotsCanKickit later reads that entry to arm it. SetPlayerPosition only records where to
 * go, and update then moves the figure, spot and ball a step per frame until Walk clears the flag.
 */
#include "opponents/AIManager.h"

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "opponents/AIForceToBall.h"
#include "opponents/AIPlayer.h"
#include "shot/MatchRules.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/SetBallPath.h"

engine::Ref<AIManager> AIManager::_aimanager;

namespace {
// The upper bound of the integer range is exclusive, hence one more than the longest wait.
constexpr int kLongestWaitPlusOne = 2;  // whole seconds: 0 or 1
constexpr float kWalkRate = 3;
constexpr float kArrivalDistance = 0.2f;
constexpr float kBallRollDegreesPerSecond = -400;

AIPlayer* kickerOf(const AIManager::Shooter& shooter) {
    return shooter.figure ? shooter.figure->getComponent<AIPlayer>() : nullptr;
}
}  // namespace

void AIManager::awake() {
    _aimanager = this;
}

void AIManager::GenerateBall(int n) {
    // The checked lookup throws for an index other than 0 or 1 instead of touching foreign memory.
    Shooter& shooter = shooters.at(static_cast<size_t>(n));
    if (!shooter.ballSpot) return;  // a scene without this opponent's shooting
    engine::GameObject* const ball = engine::instantiate(shooter.ballTemplate, *shooter.ballSpot);
    // AIForceToBall finds its opponent by comparing this name, so a clone left with another name
    // would score for nobody and request no further ball.
    ball->name = BallName(n);
    shooter.ball = ball;

    MatchRules* const rules = MatchRules::current();
    const int competitor = MatchRules::kOpponent0 + n;
    if (rules) rules->BallInPlay(competitor, ball);
    // The round is added to the new clone and not to the template, so rounds do not pile up: a
    // template speed of 8 gives 10 in round 2, and 11 in round 3. Without match rules the speed
    // stays as it was.
    if (auto* force = ball->getComponent<AIForceToBall>())
        force->BallSpeed += static_cast<float>(rules ? rules->Round(competitor) : 0);
    if (auto* flight = ball->getComponent<ParabolaController_Demo>()) flight->ParabolaRoot = shooter.parabolaRoot;
    // Kinematic keeps the waiting ball from falling or being knocked off its spot by physics.
    if (auto* body = ball->getComponent<engine::Rigidbody>()) body->setKinematic(true);

    if (AIPlayer* kicker = kickerOf(shooter)) {
        kicker->AIFootball = ball;
        kicker->setEnabled(false);  // the next switch-on restarts its kick timer
    }
    if (shooter.pathSetter) shooter.pathSetter->SetPath();
}

void AIManager::BotsCanKickit(int n) {
    startRoutine(KickTheBall(n));
}

engine::Routine AIManager::KickTheBall(int n) {
    co_await engine::wait(static_cast<float>(engine::Random::range(0, kLongestWaitPlusOne)));
    // Read after the wait, so the kicker gets whichever ball is newest at that moment.
    const Shooter& shooter = shooters.at(static_cast<size_t>(n));
    if (AIPlayer* kicker = kickerOf(shooter)) {
        kicker->Ball = shooter.ball ? &shooter.ball->transform() : nullptr;
        kicker->setEnabled(true);
    }
}

void AIManager::SetPlayerPosition(int n, int Level) {
    Shooter& shooter = shooters.at(static_cast<size_t>(n));
    // Walk dereferences the spot unchecked, so an opponent without one must never be set walking.
    if (!shooter.ballSpot) return;
    shooter.walking = true;
    shooter.walkZ = MatchRules::current()->KickerSpot(Level);
}

void AIManager::update() {
    const float dt = engine::Time::deltaTime();
    for (Shooter& shooter : shooters)
        if (shooter.walking) Walk(shooter, dt);
}

// The ball is pulled towards the spot and rolled whatever else moves it, and the spot jumps
// to the end of the walk at once; the figure glides.
void AIManager::Walk(Shooter& shooter, float dt) {
    engine::Transform& figure = shooter.figure->transform();
    engine::Transform& spot = *shooter.ballSpot;
    const engine::Vec3 start = figure.position();
    // Only z differs from the current position, so x and height are kept.
    const engine::Vec3 target(start.x, start.y, shooter.walkZ);
    const engine::Vec3 spotAtEnd(start.x, spot.position().y, shooter.walkZ);

    // Each frame covers a share of the distance left: at dt 0.02 the share is 0.06, so 5 units
    // shrink to 4.7, then to about 4.42. The steps keep getting smaller, which is why the walk
    // ends by snapping once within kArrivalDistance.
    figure.setPosition(engine::lerp(figure.position(), target, kWalkRate * dt));
    engine::Transform* const ball = shooter.ball ? &shooter.ball->transform() : nullptr;
    // Runs before the spot is moved, so in the walk's first frame the ball is still pulled to the
    // old spot and follows the new one from the next frame.
    if (ball) ball->setPosition(engine::lerp(ball->position(), spot.position(), kWalkRate * dt));
    spot.setPosition(spotAtEnd);
    if (ball) ball->rotate(engine::Vec3(kBallRollDegreesPerSecond * dt, 0, 0), engine::Space::Self);

    if (engine::distance(figure.position(), target) >= kArrivalDistance) return;
    figure.setPosition(target);
    spot.setPosition(spotAtEnd);
    // The ball lags behind in its own glide, so it is put exactly on the spot before the walk
    // stops moving it.
    if (ball) ball->setPosition(spot.position());
    shooter.walking = false;
}
