/*
 * Keeps the scores of the three competitors and turns goals into streaks, rounds, a ranking and
 * the stored result. A goal enters through CountGoal and passes AddGoal, which may end the match
 * through Finish and GameOver, and then AdvanceRounds. When the player changes round, a glide is
 * armed that update carries out over the next frames: first the camera, then the kicker and ball.
 * The `competitors` array is the shared state; some methods tell who is meant by an element's
 * address, so pass them its own elements, not copies.
 */
#include "match/ScoreManager.h"

#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "match/AudioManager.h"
#include "match/GameManager.h"
#include "match/PlayerName.h"
#include "opponents/AIManager.h"
#include "progress/PendingReward.h"
#include "shot/Player.h"
#include "shot/SmoothFollow.h"

#include <algorithm>
#include <climits>

engine::Ref<ScoreManager> ScoreManager::_instance;

namespace {

// Used when the scene supplies no heights per round.
constexpr float kCameraHeight = 3.06f;
constexpr float kCameraPitch = 4.04f;
// Both glides, the camera's and the kicker's, count as arrived below this distance.
constexpr float kArrivalDistance = 0.2f;
constexpr float kCameraGlideRate = 3;
constexpr float kKickerGlideRate = 3;
constexpr float kBallGlideRate = 6;
constexpr float kBallRollDegreesPerSecond = -400;
constexpr float kBarFillRate = 2.5f;
// Bar share for each round reached: round 3 aims at 0.6 and round 5 at a full bar.
constexpr float kBarPerRound = 0.2f;
// The round's obstacles come this long after they are asked for.
constexpr float kObstacleDelay = 0.5f;
// Up to this many won matches a round has one obstacle; above it, two.
constexpr int kSingleLayoutUpToLevel = 9;
// Three goals in a row aim at 0.99, a practically full fever bar.
constexpr float kBarPerFeverGoal = 0.33f;
constexpr std::int32_t kFeverFull = 3;
// Environments run from 0 to this number, then start again at 0.
constexpr int kLastEnvironment = 9;

// A goal is worth 2 when the shot earned the bonus on its way; the bonus is spent by it.
int takeBonus(bool& bonusFlag) {
    if (!bonusFlag) return 1;
    bonusFlag = false;
    return 2;
}

// The name the player typed in the menu, or "You" while none is stored.
std::string playerLabel() {
    const std::string stored = PlayerName::stored();
    return engine::Utf8::blank(stored) ? "You" : stored;
}

// Draws a random entry. The pool must not be empty, as at() would throw.
const std::string& pick(const std::vector<std::string>& pool) {
    return pool.at(static_cast<size_t>(engine::Random::range(0, static_cast<int>(pool.size()))));
}

// Moves the bar by a fraction of the gap that is left, so it slows down near the goal. With dt
// 0.02 the fraction is 0.05: a bar at 0 aiming at 0.2 goes to 0.01, then to 0.0195.
void glideBar(const engine::Ref<engine::UIImage>& bar, float goal, float dt) {
    bar->setFillAmount(engine::lerp(bar->fillAmount(), goal, kBarFillRate * dt));
}

}  // namespace

void ScoreManager::awake() {
    _instance = this;
    Register(*this);
}

void ScoreManager::start() {
    SetNames();
}

// Names go into `competitors` first, and the labels and kicker components are then filled from
// there, so they agree. A competitor without a kicker component still gets its labels.
void ScoreManager::SetNames() {
    competitors[Competitor::kPlayer].name = playerLabel();
    competitors[Competitor::kOpponent0].name = pick(AI0Names);
    competitors[Competitor::kOpponent1].name = pick(AI1Names);

    for (size_t c = 0; c < competitors.size(); ++c) PlayerNames.at(c)->setText(competitors[c].name);
    PlayerNames.at(3)->setText("AI2");
    if (Player* player = PlayerKicker()) player->_PlayerName = competitors[Competitor::kPlayer].name;
    if (AIPlayer* ai = AI0()) ai->_PlayerName = competitors[Competitor::kOpponent0].name;
    if (AIPlayer* ai = AI1()) ai->_PlayerName = competitors[Competitor::kOpponent1].name;
    for (size_t c = 0; c < competitors.size(); ++c) Txt_Names.at(c)->setText(competitors[c].name);

    for (const auto& bar : PlayerProgress) bar->setFillAmount(0);
    Fever_bar->setFillAmount(0);
    for (const Competitor& c : competitors) ShowPoints(c);
}

void ScoreManager::ShowPoints(const Competitor& c) {
    // The index is the distance from the start of the array, which is why `c` has to be one of its
    // elements.
    const auto index = static_cast<size_t>(&c - competitors.data());
    if (index < Txt_Points.size() && Txt_Points[index]) Txt_Points[index]->setText(std::to_string(c.score));
}

// The argument is ignored; the worth of the goal comes from the bonus flag in AddGoal. The rounds
// advance before the text is written, so the text follows a round change.
void ScoreManager::SetPlayerScore(int) {
    Competitor& player = competitors[Competitor::kPlayer];
    AddGoal(player);
    // The streak counts up to 3 and the next goal in a row returns it to 0, so the sequence is 1,
    // 2, 3, 0, 1.
    SetStreak(ContinuesShot + 1 > kFeverFull ? 0 : ContinuesShot + 1);
    AdvanceRounds(player);
    ShowRoundText();
}

void ScoreManager::AI0SetPlayerScore(int) {
    AddGoal(competitors[Competitor::kOpponent0]);
    AdvanceRounds(competitors[Competitor::kOpponent0]);
}

void ScoreManager::AI1SetPlayerScore(int) {
    AddGoal(competitors[Competitor::kOpponent1]);
    AdvanceRounds(competitors[Competitor::kOpponent1]);
}

// Adds 1 or 2 points to the total and to the round's count, spending the bonus. The finish test
// uses "at least", because a 2-point goal can jump past the mark, for example from 29 to 31.
void ScoreManager::AddGoal(Competitor& scorer) {
    const int points = takeBonus(scorer.bonus);
    scorer.score += points;
    scorer.goalsInRound += points;
    ShowPoints(scorer);
    if (scorer.score >= kFinishScore) Finish(scorer);
}

// The first competitor at 30 ends the match: it leads the ranking, then the other two by
// their scores; on a tie the later of them in competitor order goes ahead. Whoever finishes,
// the player's kicker is switched off, and so is a finishing opponent's.
void ScoreManager::Finish(Competitor& finisher) {
    // A finisher already in the ranking is turned away, so goals counted after the end cannot run
    // GameOver again. The first finish ranks each competitor that has a kicker, not just the
    // winner.
    if (!finisher.kicker || IsRanked(finisher.kicker.get())) return;
    finisher.finished = true;
    AddToRanking(finisher);
    if (auto* ai = finisher.kicker->getComponent<AIPlayer>()) ai->setEnabled(false);
    if (Player* player = PlayerKicker()) player->setEnabled(false);

    std::array<const Competitor*, 2> others{};
    size_t n = 0;
    for (const Competitor& c : competitors)
        if (&c != &finisher) others[n++] = &c;
    // With the player on 12 and opponent 1 also on 12, the swap puts opponent 1 second; with 14
    // against 12 the order stays.
    if (others[0]->score <= others[1]->score) std::swap(others[0], others[1]);
    AddToRanking(*others[0]);
    AddToRanking(*others[1]);
    // Comes last because GameOver reads the win and the places from the finished ranking.
    GameOver();
}

// True when one more point would complete the player's current round. If a round takes 5 points,
// round 2 reaches this at 5 * 2 + 5 - 1 = 14. The last round is left out, as no further round
// follows it.
void ScoreManager::setSlowMotion() {
    isSlowMotion = GameLevel >= 0 && GameLevel < kLastRound &&
                   PlayerScore >= kPointsPerRound * GameLevel + kPointsPerRound - 1;
}

void ScoreManager::BreakStreak() {
    SetStreak(0);
    SetContinusShotUI();
}

void ScoreManager::SetContinusShotUI() {
    if (ContinuesShot > kFeverFull) SetStreak(0);
}

// Changes of the streak go through here, so the trace gets one entry per real change and none for
// a repeated value.
void ScoreManager::SetStreak(std::int32_t goalsInARow) {
    if (goalsInARow == ContinuesShot) return;
    ContinuesShot = goalsInARow;
    engine::Trace::streak(goalsInARow);
}

// ---- the match's rules, as the balls and what they meet reach them ----

void ScoreManager::EarnBonus(int competitor) { competitors.at(static_cast<size_t>(competitor)).bonus = true; }

bool ScoreManager::HasBonus(int competitor) const { return competitors.at(static_cast<size_t>(competitor)).bonus; }

void ScoreManager::CountGoal(int competitor) {
    switch (competitor) {
        case Competitor::kPlayer: SetPlayerScore(1); break;
        case Competitor::kOpponent0: AI0SetPlayerScore(1); break;
        case Competitor::kOpponent1: AI1SetPlayerScore(1); break;
        // An unknown number is ignored here, while the methods that use at() throw for it.
        default: break;
    }
}

// Returns the length of the streak it ended, which a caller can hand to ResumeStreak to put it
// back.
int ScoreManager::EndStreak(int competitor) {
    if (competitor != Competitor::kPlayer) return 0;  // only the player has a streak
    const int ended = ContinuesShot;
    BreakStreak();
    return ended;
}

void ScoreManager::ResumeStreak(int competitor, int goalsInARow) {
    // Restores only over a streak of 0, so goals scored in the meantime are not overwritten.
    if (competitor == Competitor::kPlayer && ContinuesShot == 0) SetStreak(goalsInARow);
}

void ScoreManager::CountKnockDown(int competitor, KnockDown kind) {
    Competitor& c = competitors.at(static_cast<size_t>(competitor));
    switch (kind) {
        case KnockDown::Obstacle:
            ++c.obstacleKnockDowns;
            // Set for the player's own knock-downs alone; the opponents' are just counted.
            if (competitor == Competitor::kPlayer) IsObjectGenerate = true;
            break;
        case KnockDown::Pyramid: ++c.pyramidKnockDowns; break;
        case KnockDown::Target: ++c.targetKnockDowns; break;
    }
}

bool ScoreManager::HasFinished(int competitor) const { return competitors.at(static_cast<size_t>(competitor)).finished; }

void ScoreManager::RequestObstacle() { GenerateObstacle(); }

// Does nothing unless the flag is set, so repeated calls leave the camera's follow component
// alone.
void ScoreManager::EndSlowMotion() {
    if (!isSlowMotion) return;
    if (_mainCam)
        if (auto* follow = _mainCam->getComponent<SmoothFollow>()) follow->setEnabled(false);
    isSlowMotion = false;
}

void ScoreManager::NextPlayerBall() {
    if (GameManager* gm = GameManager::_instance.get()) gm->GeneratreBall();
}

void ScoreManager::PlayGoalCue() {
    if (AudioManager* audio = AudioManager::_instance.get()) audio->SoundGoal();
}

void ScoreManager::GoalParticles(bool twoPoints) {
    if (GameManager* gm = GameManager::_instance.get()) gm->SetParticalOn(twoPoints);
}

void ScoreManager::PlayHitCue() { AudioManager::PlayTargetHit(); }

bool ScoreManager::ShotsCount() const {
    const GameManager* gm = GameManager::_instance.get();
    // isGameStart stays true once set, so the empty ranking is what stops shots from counting
    // after the match.
    return gm && gm->isGameStart && PlayerRanks.empty();
}

void ScoreManager::KeeperKnockedOver() {
    // The routine is started on the GameManager, so it belongs to that behaviour and not to the
    // scoreboard.
    if (GameManager* gm = GameManager::_instance.get()) gm->startRoutine(gm->IEnu_GoalKeepar());
}

// Clears the old round, asks for new obstacles and arms the camera glide. The fog changes at once,
// while the camera is still on its way. AdvanceRounds stores the new round before calling this.
void ScoreManager::SetGameLevel() {
    spawner.ClearRound();
    GenerateObstacle();
    // The glide aims at the round's view itself, so it ends where the camera is finally placed
    // (aiming along z only left the last frame to jump sideways and up).
    SetCameraPosition();
    engine::currentScene().renderSettings().fogEndDistance = FogLevel.at(static_cast<size_t>(GameLevel));
}

// Only sets the goal of the glide; MoveCamera does the moving from update on.
void ScoreManager::SetCameraPosition() {
    LerpCamera = true;
    isSlowMotion = false;
    NextPost = RoundView();
    NextRot = engine::euler(kCameraPitch, 0, 0);
}

engine::Vec3 ScoreManager::RoundView() const {
    const auto round = static_cast<size_t>(GameLevel);
    const float height = CameraHeightLevel.empty() ? kCameraHeight : CameraHeightLevel.at(round);
    return engine::Vec3(0, height, CameraLevel.at(round));
}

void ScoreManager::ResetLevel() {
    engine::SceneManager::loadScene("2");
}

void ScoreManager::GenerateObstacle() {
    isGenerateObstacle = false;
    spawner.time = 0;
    startRoutine(_GenObs());
}

// The round is read after the wait, so a request made just before a round change places the
// obstacles of the new round. A match count of 9 still gives one obstacle and 10 gives two. When
// Spawn reports false, a fresh request tries again after another delay; a scene without obstacles
// leaves before that, which keeps it from retrying forever.
engine::Routine ScoreManager::_GenObs() {
    co_await engine::wait(kObstacleDelay);
    if (!spawner.HasObstacles()) co_return;
    const GameManager* gm = GameManager::_instance.get();
    const bool twoPerRound = gm && gm->TotalLevel > kSingleLayoutUpToLevel;
    if (!spawner.Spawn(GameLevel, twoPerRound)) GenerateObstacle();
}

void ScoreManager::update() {
    const float dt = engine::Time::deltaTime();
    if (LerpCamera) MoveCamera(dt);
    // MoveCamera can set LerpBall on arrival, so the kicker's glide starts within the same frame.
    if (LerpBall) MoveKickerAndBall(dt);
    FillBars(dt);
}

// Shows the result panel, stores the outcome and fills the table. It needs a complete ranking and
// live GameManager and AudioManager instances, which it uses without a test.
void ScoreManager::GameOver() {
    GameManager::_instance->PanelActiveDeactive(2);

    const bool won = !PlayerRanks.empty() && PlayerRanks.front() == _player;
    // Stored for a lost match too, unlike the level counts, which move on a win.
    StoreBestScore();
    PendingReward::offer(won ? 0 : 1);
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

    for (size_t c = 0; c < competitors.size(); ++c) {
        Competitor& competitor = competitors[c];
        // A competitor missing from the ranking gets place -1, and WriteResultRow then writes no
        // row for it.
        competitor.place = PlaceOf(competitor.kicker.get());
        competitor.finalScore = competitor.score;
        WriteResultRow(static_cast<int>(c), competitor.place, competitor);
    }
    if (Player* player = PlayerKicker()) player->rank = competitors[Competitor::kPlayer].place;
    if (AIPlayer* ai = AI0()) ai->Rank = competitors[Competitor::kOpponent0].place;
    if (AIPlayer* ai = AI1()) ai->Rank = competitors[Competitor::kOpponent1].place;
}

// Compares object identity, so two kickers with equal names stay distinct.
bool ScoreManager::IsRanked(const engine::GameObject* kicker) const {
    return std::any_of(PlayerRanks.begin(), PlayerRanks.end(),
                       [kicker](const engine::Ref<engine::GameObject>& ranked) { return ranked == kicker; });
}

// A kicker that is missing from the scene takes no place.
void ScoreManager::AddToRanking(const Competitor& competitor) {
    engine::GameObject* const kicker = competitor.kicker.get();
    if (kicker && !IsRanked(kicker)) PlayerRanks.emplace_back(kicker);
}

// Each check sees the values the checks before it wrote, so one goal can cross one threshold.
// The player's round change moves the camera and brings the round's obstacles; the player's
// kicker steps forward with it (`playerLevel`).
void ScoreManager::AdvanceRounds(Competitor& competitor) {
    const bool isPlayer = &competitor == &competitors[Competitor::kPlayer];
    // Traced with 5 points a round: in round 1 a 2-point goal takes the score from 9 to 11. Step 1
    // changes nothing, step 2 finds 11 >= 10 and moves to round 2, and step 3 stops at 11 < 15.
    for (std::int32_t k = 1; k <= kLastRound; ++k) {
        if (competitor.score < kPointsPerRound * k) break;
        if (competitor.round == k - 1) {
            competitor.round = k;
            competitor.goalsInRound = 0;
            if (isPlayer)
                SetGameLevel();
            else if (AIManager* ai = AIManager::_aimanager.get())
                ai->SetPlayerPosition(OpponentNumber(competitor), k);
        }
        if (isPlayer && playerLevel == k - 1) playerLevel = k;
    }
}

void ScoreManager::ShowRoundText() {
    if (GameLevel < 0 || GameLevel > kLastRound) return;
    // Shows the points gained within the round: 11 points in round 2, at 5 a round, give "1/5".
    Txt_Rounds->setText(std::to_string(PlayerScore - kPointsPerRound * GameLevel) + "/5");
}

// Each frame covers a share of the remaining way, 6 percent at dt 0.02, so the camera would never
// quite arrive. Once it is closer than 0.2 it is set exactly on the view and the kicker's glide
// takes over. The rotation is applied at once, without a glide.
void ScoreManager::MoveCamera(float dt) {
    engine::Transform& camera = *_CameraTransform;
    camera.setPosition(engine::lerp(camera.position(), NextPost, kCameraGlideRate * dt));
    camera.setRotation(NextRot);
    if (engine::distance(camera.position(), NextPost) >= kArrivalDistance) return;
    camera.setPosition(RoundView());
    LerpCamera = false;
    LerpBall = true;
}

void ScoreManager::MoveKickerAndBall(float dt) {
    engine::Haptics::impulse(engine::HapticStrength::Light);
    engine::Transform& kicker = _player->transform();
    // Keeps the kicker's x and y, so the distance tested below is purely the gap along z.
    const engine::Vec3 target(kicker.position().x, kicker.position().y,
                              PlayerLevel.at(static_cast<size_t>(playerLevel)));
    kicker.setPosition(engine::lerp(kicker.position(), target, kKickerGlideRate * dt));
    // There may be no ball at this moment. When there is one, it glides at twice the kicker's rate
    // and rolls back 8 degrees per frame at dt 0.02.
    if (Ball) {
        engine::Transform& ball = Ball->transform();
        ball.setPosition(engine::lerp(ball.position(), BallPosition->position(), kBallGlideRate * dt));
        ball.rotate(engine::Vec3(kBallRollDegreesPerSecond * dt, 0, 0), engine::Space::Self);
    }
    // The kicker alone decides when the glide is over; the ball is then put on its spot, however
    // far it still was.
    if (engine::distance(kicker.position(), target) >= kArrivalDistance) return;
    kicker.setPosition(target);
    if (Ball) Ball->transform().setPosition(BallPosition->position());
    LerpBall = false;
}

// Runs each frame, so a changed round or streak needs no call of its own to reach the bars.
// PlayerProgress must hold an entry for each competitor.
void ScoreManager::FillBars(float dt) {
    for (size_t c = 0; c < competitors.size(); ++c)
        glideBar(PlayerProgress.at(c), static_cast<float>(competitors[c].round) * kBarPerRound, dt);
    glideBar(Fever_bar, static_cast<float>(ContinuesShot) * kBarPerFeverGoal, dt);
}

void ScoreManager::StoreWin() {
    const int total = engine::Settings::getCount("TotalLevel");
    engine::Settings::setInt("TotalLevel", total == INT_MAX ? total : total + 1);  // a level count saturates
    const int current = engine::Settings::getCount("CurrentLevel");
    // After environment 9 the next win leads back to 0, while TotalLevel keeps counting.
    engine::Settings::setInt("CurrentLevel", current >= kLastEnvironment ? 0 : current + 1);
}

void ScoreManager::StoreBestScore() {
    // An equal score writes nothing, and a missing key counts as 0.
    if (PlayerScore > engine::Settings::getInt("BestScore", 0)) engine::Settings::setInt("BestScore", PlayerScore);
}

// The row follows the place and the pictures follow the competitor: a player who came second fills
// row 1 with pictures 0. The score labels may be fewer than the rows.
void ScoreManager::WriteResultRow(int competitor, int place, const Competitor& who) {
    if (place < 0) return;
    const auto row = static_cast<size_t>(place);
    const auto c = static_cast<size_t>(competitor);
    CircleBg.at(row)->sprite = Sprite_CircleBG.at(c);
    MainBG.at(row)->sprite = Sprite_Bg.at(c);
    Txt_PlayerName.at(row)->setText(who.name);
    if (row < Txt_PlayerScore.size()) Txt_PlayerScore[row]->setText(std::to_string(who.score));
}

// Null when the kicker is missing or carries no Player, so callers test the result.
Player* ScoreManager::PlayerKicker() const {
    const engine::Ref<engine::GameObject>& kicker = competitors[Competitor::kPlayer].kicker;
    return kicker ? kicker->getComponent<Player>() : nullptr;
}

AIPlayer* ScoreManager::OpponentKicker(int competitor) const {
    const engine::Ref<engine::GameObject>& kicker = competitors.at(static_cast<size_t>(competitor)).kicker;
    return kicker ? kicker->getComponent<AIPlayer>() : nullptr;
}

// The place is the position in the ranking, 0 for the winner.
int ScoreManager::PlaceOf(const engine::GameObject* kicker) const {
    if (!kicker) return -1;
    for (size_t i = 0; i < PlayerRanks.size(); ++i)
        if (PlayerRanks[i] == kicker) return static_cast<int>(i);
    return -1;
}
