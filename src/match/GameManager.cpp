/*
 * Runs a match from scene start until the scene is left. start() applies the stored level and
 * begins two timelines: the player's ball appears after 0.5 s, and the countdown opens play after
 * 2 s. Each player ball spawned closes the shot before it and is handed to the scoreboard and the
 * player. The scene must hold a registered ScoreManager and AudioManager, which are used without a
 * check; the AIManager is optional.
 */
#include "match/GameManager.h"

#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "goal/GoalKeeper.h"
#include "goal/GoalPost.h"
#include "match/AudioManager.h"
#include "match/PlayerOptions.h"
#include "match/ScoreManager.h"
#include "opponents/AIManager.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"
#include "shot/PathCreator.h"
#include "shot/Player.h"

#include <cstdint>
#include <string>

engine::Ref<GameManager> GameManager::_instance;

namespace {

constexpr int kCountdownPanel = 0;
constexpr int kPlayPanel = 1;
constexpr float kCountdownStep = 0.5f;
constexpr float kBallDelay = 0.5f;
constexpr float kGoalKeeperDelay = 2.0f;
constexpr float kParticleTime = 0.5f;

struct CountdownStep {
    const char* text;
    float volume;  // above 1 selects the "Go" cue and starts the music
};
constexpr CountdownStep kCountdown[] = {{"3", 0.3f}, {"2", 0.6f}, {"1", 1.0f}, {"Go", 2.0f}};

}  // namespace

void GameManager::awake() {
    _instance = this;
    MatchLevels::Register(*this);
    // Every match starts at normal speed, however the last one ended (a slow-motion shot at 0.8).
    engine::Time::setTimeScale(1);
}

void GameManager::start() {
    engine::Haptics::setEnabled(PlayerOptions::vibrationOn());
    SetLevel();
    PanelActiveDeactive(kCountdownPanel);
    startRoutine(StartTimer());
    GeneratreBall();
    // The opponents' balls are requested now, but their kicks are released only in GameStart().
    if (AIManager* ai = AIManager::_aimanager.get()) {
        ai->AI0GenerateBall();
        ai->AI1GenerateBall();
    }
}

void GameManager::SetLevel() {
    TotalLevel = engine::Settings::getCount("TotalLevel");
    // The stored count starts at 0, which is shown as LEVEL 1.
    const std::string level = "LEVEL " + std::to_string(static_cast<int64_t>(TotalLevel) + 1);  // no overflow at the top
    Txt_Level->setText(level);
    Txt_FinalLevel->setText(level);
    // A stored environment outside the children leaves none active.
    LevelNumber = engine::Settings::getCount("CurrentLevel");
    for (int i = 0; i < _Level->childCount(); ++i) _Level->child(i)->gameObject().setActive(i == LevelNumber);
}

engine::Routine GameManager::StartTimer() {
    GenerateGoalKeepar();
    // Four steps of 0.5 s each, "Go" included, so play opens 2 s after the keeper is created.
    for (const CountdownStep& step : kCountdown) {
        Txt_StartTimer->setText(step.text);
        AudioManager::_instance->coundownSound(step.volume);
        co_await engine::wait(kCountdownStep);
    }
    GameStart();
}

void GameManager::GameStart() {
    PanelActiveDeactive(kPlayPanel);
    isGameStart = true;
    if (AIManager* ai = AIManager::_aimanager.get()) {
        ai->BotsCanKickit0();
        ai->BotsCanKickit1();
    }
}

void GameManager::PanelActiveDeactive(int panelnumber) {
    // One panel at most stays active; an index outside the list switches all of them off.
    for (size_t i = 0; i < Panels.size(); ++i) Panels[i]->setActive(static_cast<int>(i) == panelnumber);
}

void GameManager::GeneratreBall() {
    // A second request within the 0.5 s delay replaces the first and restarts the wait, so one
    // ball appears, not two.
    if (pendingBall_) stopRoutine(pendingBall_);
    pendingBall_ = startRoutine(IGenerateBall());
}

engine::Routine GameManager::IGenerateBall() {
    co_await engine::wait(kBallDelay);
    SpawnPlayerBall();
}

void GameManager::SpawnPlayerBall() {
    ScoreManager& score = *ScoreManager::_instance;
    // The shot before is over now: without a goal it ends the streak, before the streak
    // decides whether this ball is a fever ball.
    if (Ball)
        if (auto* previous = Ball->getComponent<BallBehaviour>()) previous->EndShot();
    engine::GameObject* const ball = engine::instantiate(Template_ball, *BallPosition);
    ball->name = "Playerball";
    Ball = ball;

    ForceToBall* const force = ball->getComponent<ForceToBall>();
    // Added to the speed the template brings, on this clone: at playerLevel 2 the ball is 2
    // faster.
    force->BallSpeed += static_cast<float>(score.playerLevel);
    ball->getComponent<ParabolaController_Demo>()->ParabolaRoot = _pathCreator->Parabolaroot;
    // Kinematic, so gravity does not pull the waiting ball off its spot.
    ball->getComponent<engine::Rigidbody>()->setKinematic(true);

    Player* const player = _player->getComponent<Player>();
    score.Ball = ball;
    player->Ball = ball;

    // Exactly 3 counts, not 3 or more. The flag is set before FeverBarUpdate() so that the update
    // can see it.
    if (score.ContinuesShot == 3) force->IsFevarBarFull = true;
    force->FeverBarUpdate();

    _pathCreator->ClearAll();
    player->setEnabled(false);
    _goalpost->isGoal = false;
}

void GameManager::GenerateGoalKeepar() {
    engine::GameObject* const keeper = engine::instantiate(_MgoalKeepar, *_MgoalPositon);
    // Points the player at the new keeper; otherwise it would still refer to the one that was
    // knocked over.
    _player->getComponent<Player>()->_goalkeeper = keeper->getComponent<GoalKeeper>();
}

void GameManager::GenerateGoal_Keepear() {
    startRoutine(IEnu_GoalKeepar());
}

engine::Routine GameManager::IEnu_GoalKeepar() {
    co_await engine::wait(kGoalKeeperDelay);
    GenerateGoalKeepar();
}

// With `ison` false, only the first two effects are switched off, and only if the first was
// showing; the others run until their timed switch-off.
void GameManager::SetParticalOn(bool ison) {
    const bool firstWasActive = _Particals.at(0)->activeInHierarchy();
    // Switching the first two off and on again restarts their effect.
    if (firstWasActive) {
        _Particals.at(0)->setActive(false);
        _Particals.at(1)->setActive(false);
    }
    if (!ison) return;
    for (const auto& effect : _Particals) effect->setActive(true);
    startRoutine(SetParticalOff());
}

// A later SetParticalOn does not cancel this: each switch-off runs 0.5 s after its own start.
engine::Routine GameManager::SetParticalOff() {
    // A second start 0.3 s after the first is therefore cut off after 0.2 s, when the first timer
    // ends.
    co_await engine::wait(kParticleTime);
    for (const auto& effect : _Particals) effect->setActive(false);
}

void GameManager::LeaveMatchFor(const std::string& sceneName) {
    // Back to normal speed, so a slowed match does not carry its time scale into the next scene.
    engine::Time::setTimeScale(1);
    engine::SceneManager::loadScene(sceneName);
}

void GameManager::Restart() {
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneName());
    engine::Time::setTimeScale(1);
}
