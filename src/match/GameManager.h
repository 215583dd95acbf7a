// The match controller of the game scene.
//
// One GameManager lives in each game scene and registers itself in `_instance` on creation;
// every other behaviour reaches it only through that reference (a scene load makes a new one).
// On the first frame it switches haptics on (unless the player turned vibration off), reads
// the stored progress, shows the level, activates the level
// environment, runs the "3", "2", "1", "Go" countdown and places the first balls. During play
// it spawns the player's next ball 0.5 s after each shot (at most one spawn is pending), a new
// goalkeeper 2 s after one is knocked down, and the goal particle effects of 2-point goals.
// Balls and goalkeepers are clones of templates; nothing here ever destroys one.
// All waits are in game time, so a slow-motion time scale stretches them.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "shot/KeeperDive.h"
#include "shot/MatchRules.h"

#include <cstdint>
#include <string>
#include <vector>

class PathCreator;
class GoalPost;

class GameManager : public engine::Behaviour, public MatchLevels {
public:
    // The goal zone a shot is aimed at; the shot classification produces it, the goalkeeper
    // dives towards it (shot/KeeperDive.h).
    using Direction = ::Direction;

    static engine::Ref<GameManager> _instance;

    engine::Ref<PathCreator> _pathCreator;
    // Entry 0 the countdown panel, 1 the play panel, 2 the result panel; one shown at a time.
    std::vector<engine::Ref<engine::GameObject>> Panels;
    engine::Ref<engine::UIText> Txt_StartTimer;
    engine::Ref<engine::Transform> BallPosition;
    engine::Ref<engine::GameObject> Ball;  // the most recently spawned player ball
    engine::Ref<engine::GameObject> _player;  // the player's kicker, carrying Player
    engine::Ref<GoalPost> _goalpost;
    engine::Template Template_ball;
    engine::Ref<engine::Transform> _Level;  // parent of the level environments
    std::int32_t TotalLevel = 0;            // matches won so far ("TotalLevel")
    std::int32_t LevelNumber = 0;           // the active environment ("CurrentLevel")
    engine::Ref<engine::UIText> Txt_Level;
    engine::Ref<engine::UIText> Txt_FinalLevel;
    std::vector<engine::Ref<engine::GameObject>> _Particals;  // at least two entries
    bool isGameStart = false;  // true from the end of the countdown on, never reset
    engine::Template _MgoalKeepar;
    engine::Ref<engine::Transform> _MgoalPositon;

    void awake() override;
    int StoredLevel() const override { return TotalLevel; }
    int Environment() const override { return LevelNumber; }
    void start() override;  // the opening sequence

    // Shows panel `panelnumber` and hides all others (a number outside the list hides all).
    void PanelActiveDeactive(int panelnumber);
    // Schedules the next player ball 0.5 s from now, replacing a spawn still waiting.
    void GeneratreBall();
    void GenerateGoalKeepar();    // spawns a goalkeeper now
    void GenerateGoal_Keepear();  // starts IEnu_GoalKeepar
    engine::Routine IEnu_GoalKeepar();  // a goalkeeper 2 s after it starts
    // true: restarts and shows every goal effect for 0.5 s; false: stops the first two.
    void SetParticalOn(bool ison);
    void Restart();  // reloads the active scene and undoes slow motion
    // Leaves the match for another scene at normal speed, however the match ended (a shot's
    // slow motion would otherwise carry over).
    static void LeaveMatchFor(const std::string& sceneName);

private:
    void SetLevel();
    engine::Routine StartTimer();
    engine::Routine IGenerateBall();
    engine::Routine SetParticalOff();
    void GameStart();
    void SpawnPlayerBall();

    engine::RoutineHandle pendingBall_;
};
