#include "match/ScoreManager.h"

#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "match/AudioManager.h"
#include "match/GameManager.h"
#include "shot/Player.h"

#include <algorithm>
#include <climits>

engine::Ref<ScoreManager> ScoreManager::_instance;

namespace {

constexpr float kCameraHeight = 3.06f;
constexpr float kCameraPitch = 4.04f;
constexpr float kArrivalDistance = 0.2f;
constexpr float kCameraGlideRate = 3;
constexpr float kKickerGlideRate = 3;
constexpr float kBallGlideRate = 6;
constexpr float kBallRollDegreesPerSecond = -400;
constexpr float kBarFillRate = 2.5f;
constexpr float kBarPerRound = 0.2f;
constexpr float kBarPerFeverGoal = 0.33f;
constexpr std::int32_t kFeverFull = 3;
constexpr int kLastEnvironment = 9;

// A goal is worth 2 when the shot earned the bonus on its way; the bonus is spent by it.
int takeBonus(bool& bonusFlag) {
    if (!bonusFlag) return 1;
    bonusFlag = false;
    return 2;
}

const std::string& pick(const std::vector<std::string>& pool) {
    return pool.at(static_cast<size_t>(engine::Random::range(0, static_cast<int>(pool.size()))));
}

void glideBar(const engine::Ref<engine::UIImage>& bar, float goal, float dt) {
    bar->setFillAmount(engine::lerp(bar->fillAmount(), goal, kBarFillRate * dt));
}

}  // namespace

void ScoreManager::awake() {
    _instance = this;
}

void ScoreManager::start() {
    SetNames();
}

void ScoreManager::SetNames() {
    Names.push_back("You");
    Names.push_back(pick(AI0Names));
    Names.push_back(pick(AI1Names));

    for (size_t i = 0; i < 3; ++i) PlayerNames.at(i)->setText(Names[i]);
    PlayerNames.at(3)->setText("AI2");

    _player->getComponent<Player>()->_PlayerName = "You";
    if (AI0) AI0->_PlayerName = Names.at(1);
    if (AI1) AI1->_PlayerName = Names.at(2);

    Txt_Names.at(0)->setText("You");
    Txt_Names.at(1)->setText(Names[1]);
    Txt_Names.at(2)->setText(Names[2]);

    for (const auto& bar : PlayerProgress) bar->setFillAmount(0);
    Fever_bar->setFillAmount(0);
}

void ScoreManager::SetPlayerScore(int) {
    const int points = takeBonus(isRagDollTouch);
    PlayerScore += points;
    goals0 += points;

    if (PlayerScore >= kFinishScore && !IsRanked(_player.get())) {
        AddToRanking(_player.get());
        _player->getComponent<Player>()->setEnabled(false);
        if (AI0Score > AI1Score)
            AddToRanking(KickerOf(AI0), KickerOf(AI1));
        else
            AddToRanking(KickerOf(AI1), KickerOf(AI0));
        GameOver();
    }

    ContinuesShot = ContinuesShot + 1 > kFeverFull ? 0 : ContinuesShot + 1;
    AdvancePlayerRounds();
    ShowRoundText();
}

void ScoreManager::AI0SetPlayerScore(int) {
    const int points = takeBonus(is_AI0RagDollTouch);
    AI0Score += points;
    goals1 += points;

    if (AI0Score >= kFinishScore) OpponentFinishes(AI0, AI0Completed, AI1, AI1Score);

    AdvanceOpponentRounds(AI0Score, AI0_playerLevel, goals1, 0);
}

void ScoreManager::AI1SetPlayerScore(int) {
    const int points = takeBonus(is_AI1RagDollTouch);
    AI1Score += points;
    goals2 += points;

    if (AI1Score >= kFinishScore) OpponentFinishes(AI1, AI1Comeplted, AI0, AI0Score);

    AdvanceOpponentRounds(AI1Score, AI1_playerLevel, goals2, 1);
}

// The first opponent at 30 ends the match: it leads the ranking, then the player and the
// other opponent by their scores (a tie puts the other opponent ahead of the player).
void ScoreManager::OpponentFinishes(const engine::Ref<AIPlayer>& finisher, bool& completed,
                                    const engine::Ref<AIPlayer>& other, std::int32_t otherScore) {
    engine::GameObject* const kicker = KickerOf(finisher);
    if (!kicker || IsRanked(kicker)) return;
    completed = true;
    AddToRanking(kicker);
    finisher->setEnabled(false);
    _player->getComponent<Player>()->setEnabled(false);
    if (PlayerScore > otherScore)
        AddToRanking(_player.get(), KickerOf(other));
    else
        AddToRanking(KickerOf(other), _player.get());
    GameOver();
}

void ScoreManager::setSlowMotion() {
    isSlowMotion = GameLevel >= 0 && GameLevel < kLastRound &&
                   PlayerScore >= kPointsPerRound * GameLevel + kPointsPerRound - 1;
}

void ScoreManager::SetContinusShotUI() {
    if (ContinuesShot > kFeverFull) ContinuesShot = 0;
}

void ScoreManager::SetGameLevel() {
    // The slots keep their entries; the spawner overwrites them.
    for (const auto& obstacle : Obs) engine::destroy(obstacle);
    GenerateObstacle();
    // The glide aims at the round's view itself, so it ends where the camera is finally placed
    // (aiming along z only left the last frame to jump sideways and up).
    SetCameraPosition();
    engine::currentScene().renderSettings().fogEndDistance = FogLevel.at(static_cast<size_t>(GameLevel));
}

void ScoreManager::SetCameraPosition() {
    LerpCamera = true;
    isSlowMotion = false;
    NextPost = engine::Vec3(0, kCameraHeight, CameraLevel.at(static_cast<size_t>(GameLevel)));
    NextRot = engine::euler(kCameraPitch, 0, 0);
}

void ScoreManager::ResetLevel() {
    engine::SceneManager::loadScene("2");
}

void ScoreManager::GenerateObstacle() {
    // The obstacle spawner of the rounds fills `Obs` here once the obstacles are in the game.
}

void ScoreManager::update() {
    const float dt = engine::Time::deltaTime();
    if (LerpCamera) MoveCamera(dt);
    if (LerpBall) MoveKickerAndBall(dt);
    FillBars(dt);
}

void ScoreManager::GameOver() {
    GameManager::_instance->PanelActiveDeactive(2);

    const bool won = !PlayerRanks.empty() && PlayerRanks.front() == _player;
    if (won) {
        Win->setActive(true);
        Loss->setActive(false);
        StoreWin();
        AudioManager::_instance->Sound_Winplay();
    } else {
        AudioManager::_instance->Sound_Lossplay();
        Loss->setActive(true);
        Win->setActive(false);
    }

    Player* const player = _player->getComponent<Player>();
    player->rank = PlaceOf(_player.get());
    if (AI0) AI0->Rank = PlaceOf(KickerOf(AI0));
    if (AI1) AI1->Rank = PlaceOf(KickerOf(AI1));

    WriteResultRow(0, PlaceOf(_player.get()), player->_PlayerName);
    WriteResultRow(1, PlaceOf(KickerOf(AI0)), AI0 ? AI0->_PlayerName : Names.at(1));
    WriteResultRow(2, PlaceOf(KickerOf(AI1)), AI1 ? AI1->_PlayerName : Names.at(2));
}

bool ScoreManager::IsRanked(const engine::GameObject* kicker) const {
    return std::any_of(PlayerRanks.begin(), PlayerRanks.end(),
                       [kicker](const engine::Ref<engine::GameObject>& ranked) { return ranked == kicker; });
}

// A kicker that is missing from the scene takes no place.
void ScoreManager::AddToRanking(engine::GameObject* kicker) {
    if (kicker && !IsRanked(kicker)) PlayerRanks.emplace_back(kicker);
}

void ScoreManager::AddToRanking(engine::GameObject* ahead, engine::GameObject* behind) {
    AddToRanking(ahead);
    AddToRanking(behind);
}

// Each check sees the values the checks before it wrote, so one goal can cross one threshold.
void ScoreManager::AdvancePlayerRounds() {
    for (std::int32_t k = 1; k <= kLastRound; ++k) {
        if (PlayerScore < kPointsPerRound * k) break;
        if (GameLevel == k - 1) {
            GameLevel = k;
            goals0 = 0;
            SetGameLevel();
        }
        if (playerLevel == k - 1) playerLevel = k;
    }
}

void ScoreManager::AdvanceOpponentRounds(std::int32_t score, std::int32_t& level, std::int32_t& goals,
                                         int opponent) {
    for (std::int32_t k = 1; k <= kLastRound; ++k) {
        if (score < kPointsPerRound * k) break;
        if (level != k - 1) continue;
        level = k;
        goals = 0;
        // The opponents' scheduler walks kicker `opponent` to round k (SetAI<opponent>_PlayerPosition) once it lands.
    }
}

void ScoreManager::ShowRoundText() {
    if (GameLevel < 0 || GameLevel > kLastRound) return;
    Txt_Rounds->setText(std::to_string(PlayerScore - kPointsPerRound * GameLevel) + "/5");
}

void ScoreManager::MoveCamera(float dt) {
    engine::Transform& camera = *_CameraTransform;
    camera.setPosition(engine::lerp(camera.position(), NextPost, kCameraGlideRate * dt));
    camera.setRotation(NextRot);
    if (engine::distance(camera.position(), NextPost) >= kArrivalDistance) return;
    camera.setPosition(engine::Vec3(0, kCameraHeight, CameraLevel.at(static_cast<size_t>(GameLevel))));
    LerpCamera = false;
    LerpBall = true;
}

void ScoreManager::MoveKickerAndBall(float dt) {
    engine::Haptics::impulse(engine::HapticStrength::Light);
    engine::Transform& kicker = _player->transform();
    const engine::Vec3 target(kicker.position().x, kicker.position().y,
                              PlayerLevel.at(static_cast<size_t>(playerLevel)));
    kicker.setPosition(engine::lerp(kicker.position(), target, kKickerGlideRate * dt));
    if (Ball) {
        engine::Transform& ball = Ball->transform();
        ball.setPosition(engine::lerp(ball.position(), BallPosition->position(), kBallGlideRate * dt));
        ball.rotate(engine::Vec3(kBallRollDegreesPerSecond * dt, 0, 0), engine::Space::Self);
    }
    if (engine::distance(kicker.position(), target) >= kArrivalDistance) return;
    kicker.setPosition(target);
    if (Ball) Ball->transform().setPosition(BallPosition->position());
    LerpBall = false;
}

void ScoreManager::FillBars(float dt) {
    glideBar(PlayerProgress.at(0), static_cast<float>(GameLevel) * kBarPerRound, dt);
    glideBar(PlayerProgress.at(1), static_cast<float>(AI0_playerLevel) * kBarPerRound, dt);
    glideBar(PlayerProgress.at(2), static_cast<float>(AI1_playerLevel) * kBarPerRound, dt);
    glideBar(Fever_bar, static_cast<float>(ContinuesShot) * kBarPerFeverGoal, dt);
}

void ScoreManager::StoreWin() {
    const int total = engine::Settings::getInt("TotalLevel", 0);
    engine::Settings::setInt("TotalLevel", total == INT_MAX ? total : total + 1);  // a level count saturates
    const int current = engine::Settings::getInt("CurrentLevel", 0);
    engine::Settings::setInt("CurrentLevel", current >= kLastEnvironment ? 0 : current + 1);
}

void ScoreManager::WriteResultRow(int competitor, int place, const std::string& name) {
    if (place < 0) return;
    const auto row = static_cast<size_t>(place);
    const auto c = static_cast<size_t>(competitor);
    CircleBg.at(row)->sprite = Sprite_CircleBG.at(c);
    MainBG.at(row)->sprite = Sprite_Bg.at(c);
    Txt_PlayerName.at(row)->setText(name);
}

engine::GameObject* ScoreManager::KickerOf(const engine::Ref<AIPlayer>& kicker) const {
    return kicker ? &kicker->gameObject() : nullptr;
}

int ScoreManager::PlaceOf(const engine::GameObject* kicker) const {
    if (!kicker) return -1;
    for (size_t i = 0; i < PlayerRanks.size(); ++i)
        if (PlayerRanks[i] == kicker) return static_cast<int>(i);
    return -1;
}
