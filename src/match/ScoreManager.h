// The scoreboard of the match: points, rounds, fever counter, slow motion and the result.
//
// One ScoreManager per game scene, registered in `_instance` on creation. Three competitors
// play at once: the player and opponents 0 and 1. A goal is worth 1, or 2 when that
// competitor's bonus flag was set on the way (the flag is cleared by the goal). Every 5 points
// is a round (0 to 5); the player's round change clears the round's obstacles, asks for the
// next ones and glides first the camera and then the kicker and ball forward, drawing being
// blocked meanwhile. The first competitor at 30 points fixes the ranking of all three, and
// the match ends once: later finishes find their kicker already ranked. A win raises the
// stored "TotalLevel" and moves "CurrentLevel" to the next environment. Either way the end
// stores the player's score as "BestScore" when it beats the stored one, and leaves the
// progression screen its reward (0 won, 1 lost). The player is labelled with the stored
// "PlayerName", or "You" while none is stored.
//
// Each competitor's score, round, goals in the round, bonus flag, finish, kicker, ball, name
// and place are one `Competitor` record in `competitors`; the per-competitor fields below
// (`PlayerScore`, `AI0Score`, `is_AI1RagDollTouch`, `AI0Completed`, `_player`, ...) are
// references into those records, so every competitor is scored, advanced and finished by
// the same code.
//
// The same class holds the obstacle spawner of the rounds (its definitions in obstacles/,
// ObstacleSpawner); only its slot list `Obs`, its flag `IsObjectGenerate` and the request
// `GenerateObstacle` are part of the scoreboard's view.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "match/Competitor.h"
#include "obstacles/ObstacleSpawner.h"
#include "opponents/AIPlayer.h"
#include "shot/MatchRules.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Player;

class ScoreManager : public engine::Behaviour, public MatchRules {
public:
    static constexpr std::int32_t kFinishScore = 30;
    static constexpr std::int32_t kPointsPerRound = 5;
    static constexpr std::int32_t kLastRound = 5;

    static engine::Ref<ScoreManager> _instance;

    // One record per competitor; the fields below that are references are its names for them.
    std::array<Competitor, Competitor::kCount> competitors;

    std::int32_t& PlayerScore = competitors[Competitor::kPlayer].score;
    std::int32_t playerLevel = 0;  // the kicker's position step; indexes PlayerLevel
    std::int32_t& AI0Score = competitors[Competitor::kOpponent0].score;
    std::int32_t& AI0_playerLevel = competitors[Competitor::kOpponent0].round;
    std::int32_t& AI1Score = competitors[Competitor::kOpponent1].score;
    std::int32_t& AI1_playerLevel = competitors[Competitor::kOpponent1].round;
    engine::Ref<engine::Transform> _CameraTransform;
    std::vector<float> CameraLevel;  // camera z per round, six entries
    // Camera height per round, six entries; empty: 3.06 m in every round. The view rises as
    // the player's kicker walks forward, so the kicker stays below the goal mouth on screen.
    std::vector<float> CameraHeightLevel;
    std::vector<float> PlayerLevel;  // kicker z per round, six entries
    std::vector<float> FogLevel;     // fog end distance per round, six entries
    std::int32_t& GameLevel = competitors[Competitor::kPlayer].round;  // a match starts in round 0
    bool& isRagDollTouch = competitors[Competitor::kPlayer].bonus;
    bool& is_AI0RagDollTouch = competitors[Competitor::kOpponent0].bonus;
    bool& is_AI1RagDollTouch = competitors[Competitor::kOpponent1].bonus;
    engine::Ref<engine::UIImage> Fever_bar;
    std::int32_t ContinuesShot = 0;  // the player's goals in a row, 0 to 3
    std::vector<engine::Ref<engine::UIImage>> PlayerProgress;  // player, opponent 0, opponent 1
    std::vector<engine::Ref<engine::UIText>> PlayerNames;      // at least four entries
    // Each competitor's points beside its name, so the race to 30 shows: player, opponent 0,
    // opponent 1; none in a scene without them.
    std::vector<engine::Ref<engine::UIText>> Txt_Points;
    std::int32_t& goals0 = competitors[Competitor::kPlayer].goalsInRound;
    std::int32_t& goals1 = competitors[Competitor::kOpponent0].goalsInRound;
    std::int32_t& goals2 = competitors[Competitor::kOpponent1].goalsInRound;
    std::int32_t goals3 = 0;  // never written
    std::vector<std::string> AI0Names{"Tia", "Joe", "Alex"};
    std::vector<std::string> AI1Names{"Roger", "Phill", "Ray"};
    engine::Ref<engine::UIText> Txt_Rounds;
    std::vector<engine::Ref<engine::TextMesh>> Txt_Names;  // three entries
    bool isSlowMotion = false;
    std::vector<engine::Ref<engine::GameObject>> PlayerRanks;  // kickers by final place
    bool& AI0Completed = competitors[Competitor::kOpponent0].finished;
    bool& AI1Comeplted = competitors[Competitor::kOpponent1].finished;
    engine::Ref<engine::Camera> _mainCam;
    engine::Ref<engine::GameObject>& _player = competitors[Competitor::kPlayer].kicker;
    engine::Ref<engine::GameObject>& Ball = competitors[Competitor::kPlayer].ball;  // the current player ball
    engine::Ref<engine::Transform> BallPosition;
    bool LerpCamera = false;
    bool LerpBall = false;
    engine::Vec3 NextPost{0};
    engine::Quat NextRot{1, 0, 0, 0};
    std::vector<engine::Ref<engine::UIImage>> MainBG;         // by finishing place
    std::vector<engine::Ref<engine::UIImage>> CircleBg;       // by finishing place
    std::vector<engine::Ref<engine::UIText>> Txt_PlayerName;  // by finishing place
    std::vector<engine::Ref<engine::UIText>> Txt_PlayerScore;  // by finishing place: the points beside the name
    std::vector<std::shared_ptr<const engine::Picture>> Sprite_Bg;        // by competitor
    std::vector<std::shared_ptr<const engine::Picture>> Sprite_CircleBG;  // by competitor
    engine::Ref<engine::GameObject> Win;
    engine::Ref<engine::GameObject> Loss;

    // The obstacle spawner of the rounds (obstacles/ObstacleSpawner.h); its fields under the
    // scoreboard's names.
    ObstacleSpawner spawner;
    std::vector<engine::Template>& Obstacle = spawner.Obstacle;
    std::vector<engine::Ref<engine::Transform>>& Obstacle_Position = spawner.Obstacle_Position;
    bool& isGenerateObstacle = spawner.isGenerateObstacle;
    engine::Ref<engine::Transform>& Starting_Point_First = spawner.Starting_Point_First;
    engine::Ref<engine::Transform>& Ending_Point_First = spawner.Ending_Point_First;
    engine::Ref<engine::Transform>& Starting_Point_First1 = spawner.Starting_Point_First1;
    engine::Ref<engine::Transform>& Ending_Point_First1 = spawner.Ending_Point_First1;
    engine::Ref<engine::Transform>& Starting_Point_Seconds = spawner.Starting_Point_Seconds;
    engine::Ref<engine::Transform>& Ending_Point_Seconds = spawner.Ending_Point_Seconds;
    engine::Ref<engine::Transform>& Starting_Point_Seconds1 = spawner.Starting_Point_Seconds1;
    engine::Ref<engine::Transform>& Ending_Point_Seconds1 = spawner.Ending_Point_Seconds1;
    engine::Ref<engine::GameObject>& Obstacle_obj = spawner.Obstacle_obj;
    engine::Ref<engine::GameObject>& Obstacle_obj1 = spawner.Obstacle_obj1;
    bool& IsObjectGenerate = spawner.IsObjectGenerate;
    std::vector<engine::Ref<engine::GameObject>>& Pyramids = spawner.Pyramids;
    std::vector<engine::Ref<engine::GameObject>>& Obs = spawner.Obs;

    void awake() override;
    void start() override;  // SetNames
    void update() override;  // round-change glides and the bar fills

    void SetNames();
    // One goal of that competitor; `num` is always 1 and does not change the result.
    void SetPlayerScore(int num);
    void AI0SetPlayerScore(int num);
    void AI1SetPlayerScore(int num);
    // Decides whether the coming shot runs in slow motion: when its goal would end a round.
    void setSlowMotion();
    // A shot that ends the player's run of goals: the counter back to 0, and its bar with it.
    void BreakStreak();
    // The player's goals in a row; a change is traced ("streak <n>").
    void SetStreak(std::int32_t goalsInARow);
    void SetContinusShotUI();  // a counter above 3 goes back to 0
    void SetGameLevel();       // applies a change of the player's round
    void SetCameraPosition();  // glides the camera back to the round's view
    engine::Vec3 RoundView() const;  // where the camera stands in the player's round
    void ResetLevel();         // starts a new match
    // Requests the obstacles of the current round: they come 0.5 s later (_GenObs). In the
    // double layout (TotalLevel above 9) a request fills only the slots that are empty.
    void GenerateObstacle();
    // Spot pickers of the double layout: 0 or 1, and 2 or 3, each never twice in a row.
    int SelectFirstnumber() { return spawner.SelectFirstnumber(); }
    int SelectSecondnumber() { return spawner.SelectSecondnumber(); }

    // The opponents' kickers (none when the scene has no such figure).
    AIPlayer* AI0() const { return OpponentKicker(Competitor::kOpponent0); }
    AIPlayer* AI1() const { return OpponentKicker(Competitor::kOpponent1); }

    // The match's rules (MatchRules), for the balls and what they meet.
    void EarnBonus(int competitor) override;
    bool HasBonus(int competitor) const override;
    void CountGoal(int competitor) override;
    int EndStreak(int competitor) override;
    void ResumeStreak(int competitor, int goalsInARow) override;
    void CountKnockDown(int competitor, KnockDown kind) override;
    bool HasFinished(int competitor) const override;
    void RequestObstacle() override;
    void EndSlowMotion() override;
    void NextPlayerBall() override;
    void PlayGoalCue() override;
    void GoalParticles(bool twoPoints) override;
    void PlayHitCue() override;
    void KeeperKnockedOver() override;
    bool ShotsCount() const override;
    bool RoundChangeGliding() const override { return LerpBall || LerpCamera; }
    void DecideSlowMotion() override { setSlowMotion(); }
    bool SlowMotion() const override { return isSlowMotion; }
    void CameraBack() override { SetCameraPosition(); }
    int Round(int competitor) const override { return competitors.at(static_cast<size_t>(competitor)).round; }
    float KickerSpot(int round) const override { return PlayerLevel.at(static_cast<size_t>(round)); }
    void BallInPlay(int competitor, engine::GameObject* ball) override {
        competitors.at(static_cast<size_t>(competitor)).ball = ball;
    }

private:
    engine::Routine _GenObs();

    void AddGoal(Competitor& scorer);
    void Finish(Competitor& finisher);
    void GameOver();
    bool IsRanked(const engine::GameObject* kicker) const;
    void AddToRanking(const Competitor& competitor);
    void AdvanceRounds(Competitor& competitor);
    void ShowRoundText();
    void ShowPoints(const Competitor& c);
    void MoveCamera(float dt);
    void MoveKickerAndBall(float dt);
    void FillBars(float dt);
    void StoreWin();
    void StoreBestScore();  // the player's final score, when it beats the stored "BestScore"
    void WriteResultRow(int competitor, int place, const Competitor& who);
    Player* PlayerKicker() const;
    AIPlayer* OpponentKicker(int competitor) const;
    // 0 or 1 for an opponent's record.
    int OpponentNumber(const Competitor& opponent) const {
        return static_cast<int>(&opponent - &competitors[Competitor::kOpponent0]);
    }
    int PlaceOf(const engine::GameObject* kicker) const;
};
