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
// The same class holds the obstacle spawner of the rounds; only its slot list `Obs`, its flag
// `IsObjectGenerate` and the request `GenerateObstacle` are part of the scoreboard's view.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "opponents/AIPlayer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ScoreManager : public engine::Behaviour {
public:
    static constexpr std::int32_t kFinishScore = 30;
    static constexpr std::int32_t kPointsPerRound = 5;
    static constexpr std::int32_t kLastRound = 5;

    static engine::Ref<ScoreManager> _instance;

    std::int32_t PlayerScore = 0;
    std::int32_t playerLevel = 0;  // the kicker's position step; indexes PlayerLevel
    engine::Ref<AIPlayer> AI0;  // opponent 0's kicker
    std::int32_t AI0Score = 0;
    std::int32_t AI0_playerLevel = 0;
    engine::Ref<AIPlayer> AI1;  // opponent 1's kicker
    std::int32_t AI1Score = 0;
    std::int32_t AI1_playerLevel = 0;
    engine::Ref<engine::Transform> _CameraTransform;
    std::vector<float> CameraLevel;  // camera z per round, six entries
    std::vector<float> PlayerLevel;  // kicker z per round, six entries
    std::vector<float> FogLevel;     // fog end distance per round, six entries
    std::int32_t GameLevel = 0;      // the player's round; a match starts in round 0
    bool isRagDollTouch = false;
    bool is_AI0RagDollTouch = false;
    bool is_AI1RagDollTouch = false;
    engine::Ref<engine::UIImage> Fever_bar;
    std::int32_t ContinuesShot = 0;  // the player's goals in a row, 0 to 3
    std::vector<engine::Ref<engine::UIImage>> PlayerProgress;  // player, opponent 0, opponent 1
    std::vector<engine::Ref<engine::UIText>> PlayerNames;      // at least four entries
    std::int32_t goals0 = 0, goals1 = 0, goals2 = 0, goals3 = 0;  // points within the round
    std::vector<std::string> AI0Names{"Tia", "Joe", "Alex"};
    std::vector<std::string> AI1Names{"Roger", "Phill", "Ray"};
    engine::Ref<engine::UIText> Txt_Rounds;
    std::vector<engine::Ref<engine::TextMesh>> Txt_Names;  // three entries
    bool isSlowMotion = false;
    std::vector<engine::Ref<engine::GameObject>> PlayerRanks;  // kickers by final place
    bool AI0Completed = false;
    bool AI1Comeplted = false;
    engine::Ref<engine::Camera> _mainCam;
    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::GameObject> Ball;
    engine::Ref<engine::Transform> BallPosition;
    bool LerpCamera = false;
    bool LerpBall = false;
    engine::Vec3 NextPost{0};
    engine::Quat NextRot{1, 0, 0, 0};
    std::vector<engine::Ref<engine::UIImage>> MainBG;         // by finishing place
    std::vector<engine::Ref<engine::UIImage>> CircleBg;       // by finishing place
    std::vector<engine::Ref<engine::UIText>> Txt_PlayerName;  // by finishing place
    std::vector<std::shared_ptr<const engine::Picture>> Sprite_Bg;        // by competitor
    std::vector<std::shared_ptr<const engine::Picture>> Sprite_CircleBG;  // by competitor
    engine::Ref<engine::GameObject> Win;
    engine::Ref<engine::GameObject> Loss;

    // Obstacle spawner: the round's obstacles by slot (at least five), and the flag the hit
    // handlers raise.
    std::vector<engine::Ref<engine::GameObject>> Obs = std::vector<engine::Ref<engine::GameObject>>(5);
    bool IsObjectGenerate = false;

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
    void SetContinusShotUI();  // a counter above 3 goes back to 0
    void SetGameLevel();       // applies a change of the player's round
    void SetCameraPosition();  // glides the camera back to the round's view
    void ResetLevel();         // starts a new match
    // Requests the obstacles of the current round.
    void GenerateObstacle();

private:
    void GameOver();
    bool IsRanked(const engine::GameObject* kicker) const;
    void AddToRanking(engine::GameObject* kicker);
    void AddToRanking(engine::GameObject* ahead, engine::GameObject* behind);
    void OpponentFinishes(const engine::Ref<AIPlayer>& finisher, bool& completed, const engine::Ref<AIPlayer>& other,
                          std::int32_t otherScore);
    void AdvancePlayerRounds();
    void AdvanceOpponentRounds(std::int32_t score, std::int32_t& level, std::int32_t& goals, int opponent);
    void ShowRoundText();
    void MoveCamera(float dt);
    void MoveKickerAndBall(float dt);
    void FillBars(float dt);
    void StoreWin();
    void StoreBestScore();  // the player's final score, when it beats the stored "BestScore"
    void WriteResultRow(int competitor, int place, const std::string& name);
    engine::GameObject* KickerOf(const engine::Ref<AIPlayer>& kicker) const;
    int PlaceOf(const engine::GameObject* kicker) const;

    std::vector<std::string> Names;
};
