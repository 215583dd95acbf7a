// The scoreboard: names, goals and rounds, the fever counter, slow motion, the round-change
// glides, the bars and the end of the match.
#include "MatchFixture.h"

#include <gtest/gtest.h>

#include <climits>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <unistd.h>

using namespace matchtest;

namespace {

// Puts the player at `points`, in the round those points give, as earlier goals would have.
void setPlayerPoints(ScoreManager& s, int points) {
    // Writes the fields directly and skips SetPlayerScore, so no goal side effects run: the round
    // text, fog and camera stay as they were. Both round fields are set together; 13 points give
    // round 2, and 29 gives 5, which is also the cap.
    s.PlayerScore = points;
    s.GameLevel = s.playerLevel = std::min(points / 5, 5);
}

bool contains(const std::vector<std::string>& pool, const std::string& name) {
    return std::find(pool.begin(), pool.end(), name) != pool.end();
}

}  // namespace

// The seeds are fixed, so each run draws the same names. A drawn name has to agree in three
// places: the HUD text, the competitor's own component and the text in the world. HUD slots 0 and
// 3 hold fixed names and take no part in the draw.
TEST(ScoreNames, CompetitorsAreNamedFromTheirPools) {
    for (const uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        MatchFixture m({.settingsPath = {}, .seed = seed});
        // The bars are filled before the first frame so that the zeros checked below can only come
        // from that frame clearing them.
        for (const auto& bar : m.progress) bar->setFillAmount(1);
        m.feverBar->setFillAmount(1);
        m.frame();
        const std::string ai0 = m.playerNames[1]->text();
        const std::string ai1 = m.playerNames[2]->text();
        EXPECT_TRUE(contains({"Tia", "Joe", "Alex"}, ai0)) << ai0;
        EXPECT_TRUE(contains({"Roger", "Phill", "Ray"}, ai1)) << ai1;
        EXPECT_EQ("You", m.playerNames[0]->text());
        EXPECT_EQ("AI2", m.playerNames[3]->text());
        EXPECT_EQ("You", m.player->_PlayerName);
        EXPECT_EQ(ai0, m.ai0->_PlayerName);
        EXPECT_EQ(ai1, m.ai1->_PlayerName);
        EXPECT_EQ("You", m.worldNames[0]->text());
        EXPECT_EQ(ai0, m.worldNames[1]->text());
        EXPECT_EQ(ai1, m.worldNames[2]->text());
        for (const auto& bar : m.progress) EXPECT_FLOAT_EQ(0, bar->fillAmount());
        EXPECT_FLOAT_EQ(0, m.feverBar->fillAmount());
    }
}

// With four names and 40 fair draws, one given name would be missed about once in 100,000 tries
// (0.75 to the power 40), so a missing one points to a draw that cannot reach it, such as a range
// that stops short of the last entry.
TEST(ScoreNames, EveryPoolEntryCanBeDrawn) {
    std::vector<std::string> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        MatchFixture m({.settingsPath = {}, .seed = seed});
        // The pool has to be replaced before the first frame, because the names are drawn during
        // it.
        m.score->AI0Names = {"A", "B", "C", "D"};
        m.frame();
        seen.push_back(m.playerNames[1]->text());
    }
    for (const char* name : {"A", "B", "C", "D"}) EXPECT_TRUE(contains(seen, name)) << name;
}

TEST(ScoreGoals, PointsRoundsAndRoundText) {
    struct Case {
        int before;
        bool bonus;
        int after;
        int round;
        const char* text;
    };
    // The round is points / 5, capped at 5, and the text shows points % 5. A bonus goal can
    // overshoot a round and carry the rest over: 4 + 2 = 6 gives round 1 and "1/5". From 28 to 29
    // both sides are already in round 5, so that goal starts no new round.
    const Case cases[] = {
        {0, false, 1, 0, "1/5"},   {3, false, 4, 0, "4/5"},   {4, false, 5, 1, "0/5"},
        {3, true, 5, 1, "0/5"},    {4, true, 6, 1, "1/5"},    {9, false, 10, 2, "0/5"},
        {13, true, 15, 3, "0/5"},  {19, false, 20, 4, "0/5"}, {24, true, 26, 5, "1/5"},
        {28, false, 29, 5, "4/5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << (c.bonus ? " + 2" : " + 1"));
        MatchFixture m;
        m.frame();
        setPlayerPoints(*m.score, c.before);
        // A live object is put in one slot, so the test can tell a slot that was emptied from one
        // that was never filled.
        engine::GameObject* oldObstacle = m.scene->createObject("Obstacle");
        m.score->Obs[1] = oldObstacle;
        m.score->isRagDollTouch = c.bonus;
        // Taken after the points were set. The helper leaves the fog alone, so this may not be the
        // fog of the case's round; a goal within a round must simply not change it.
        const float fogBefore = m.scene->renderSettings().fogEndDistance;

        m.score->SetPlayerScore(1);

        EXPECT_EQ(c.after, m.score->PlayerScore);
        EXPECT_EQ(c.round, m.score->GameLevel);
        EXPECT_EQ(c.round, m.score->playerLevel);
        EXPECT_EQ(c.text, m.roundsText->text());
        EXPECT_FALSE(m.score->isRagDollTouch);
        // The same capped formula as in setPlayerPoints, applied to the points before the goal.
        // Without the cap, points of 30 or more would count as a round beyond the last.
        const bool newRound = c.round != std::min(c.before / 5, 5);
        EXPECT_EQ(newRound, m.score->LerpCamera);
        // The fog changes within the call itself, while for the camera only the target is set
        // here; the camera travels there in later frames.
        if (newRound) {
            EXPECT_FLOAT_EQ(m.fogEnd[c.round], m.scene->renderSettings().fogEndDistance);
            EXPECT_FLOAT_EQ(m.cameraZ[c.round], m.score->NextPost.z);
        } else {
            EXPECT_FLOAT_EQ(fogBefore, m.scene->renderSettings().fogEndDistance);
        }
        // The slot is read after a frame has run, so an obstacle that is only removed by the end
        // of the frame counts as cleared too.
        m.frame();
        EXPECT_EQ(newRound, m.score->Obs[1] == nullptr) << "a new round clears the round's obstacles";
        EXPECT_EQ(5u, m.score->Obs.size()) << "the slots stay";
    }
}

TEST(ScoreGoals, TheBonusDoublesOnlyTheNextGoal) {
    MatchFixture m;
    m.frame();
    // The flag is used up by the goal it doubles: 0 + 2 = 2, then 2 + 1 = 3.
    m.score->isRagDollTouch = true;
    m.score->SetPlayerScore(1);
    EXPECT_EQ(2, m.score->PlayerScore);
    m.score->SetPlayerScore(1);
    EXPECT_EQ(3, m.score->PlayerScore);
}

TEST(ScoreGoals, FeverCounterCountsGoalsInARowAndWraps) {
    MatchFixture m;
    m.frame();
    // The fourth goal in a row takes the counter back to 0 instead of 4. The fifth also brings the
    // player to 5 points and so into round 1, and the count carries on across that change.
    for (const int expected : {1, 2, 3, 0, 1}) {
        m.score->SetPlayerScore(1);
        EXPECT_EQ(expected, m.score->ContinuesShot);
    }
}

TEST(ScoreGoals, AFeverCounterAboveThreeIsReset) {
    MatchFixture m;
    // Three is still a valid count and is kept; anything larger goes to 0, not down to 3. The
    // method is called directly, without a goal or a frame.
    for (const auto& [before, after] : {std::pair{0, 0}, std::pair{3, 3}, std::pair{4, 0}, std::pair{7, 0}}) {
        m.score->ContinuesShot = before;
        m.score->SetContinusShotUI();
        EXPECT_EQ(after, m.score->ContinuesShot) << before;
    }
}

TEST(ScoreGoals, OpponentsMoveThroughTheirOwnRounds) {
    struct Case {
        int opponent;
        int before;
        bool bonus;
        int after;
        int round;
    };
    // Opponents follow the same arithmetic as the player, including the carry: 9 + 2 = 11 gives
    // round 2. Each has its own score, round and bonus flag.
    const Case cases[] = {
        {0, 3, false, 4, 0}, {0, 4, false, 5, 1}, {0, 4, true, 6, 1}, {0, 24, true, 26, 5},
        {1, 4, false, 5, 1}, {1, 9, true, 11, 2}, {1, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opponent " << c.opponent << " from " << c.before);
        MatchFixture m;
        m.frame();
        // A marker the game would not write itself, so any change to the player's round text by an
        // opponent's goal shows up below.
        m.roundsText->setText("untouched");
        // References into the score component, so one test body serves both opponents and the
        // checks after the call read the live fields.
        int& score = c.opponent == 0 ? m.score->AI0Score : m.score->AI1Score;
        int& level = c.opponent == 0 ? m.score->AI0_playerLevel : m.score->AI1_playerLevel;
        bool& bonus = c.opponent == 0 ? m.score->is_AI0RagDollTouch : m.score->is_AI1RagDollTouch;
        score = c.before;
        level = c.before / 5;
        bonus = c.bonus;
        if (c.opponent == 0)
            m.score->AI0SetPlayerScore(1);
        else
            m.score->AI1SetPlayerScore(1);
        EXPECT_EQ(c.after, score);
        EXPECT_EQ(c.round, level);
        EXPECT_FALSE(bonus);
        EXPECT_EQ(0, m.score->PlayerScore);
        EXPECT_EQ(0, m.score->GameLevel);
        EXPECT_EQ(0, m.score->ContinuesShot) << "opponents have no fever counter";
        EXPECT_FALSE(m.score->LerpCamera) << "nor camera moves";
        EXPECT_EQ("untouched", m.roundsText->text());
    }
}

TEST(ScoreSlowMotion, OnlyAShotThatWouldCompleteTheRound) {
    struct Case {
        int points;
        int round;
        bool slow;
    };
    // Slow motion is due when one more point reaches the next multiple of five: 14 + 1 = 15 ends
    // round 2. In round 5 it stays off even at 29, where the next point ends the match.
    const Case cases[] = {
        {4, 0, true},  {3, 0, false}, {9, 1, true},  {8, 1, false}, {14, 2, true},
        {19, 3, true}, {24, 4, true}, {29, 5, false}, {25, 5, false}, {5, 1, false},
    };
    // One match serves all rows, because each row sets every field it depends on.
    MatchFixture m;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points in round " << c.round);
        m.score->PlayerScore = c.points;
        m.score->GameLevel = c.round;
        // Starts at the opposite of the expected value, so the method has to write both true and
        // false; leaving the flag alone would fail every row.
        m.score->isSlowMotion = !c.slow;
        m.score->setSlowMotion();
        EXPECT_EQ(c.slow, m.score->isSlowMotion);
    }
}

// The round change runs in two phases: LerpCamera is on until the camera arrives, then LerpBall
// moves the kicker and the ball. The test follows both flags frame by frame and checks that each
// glide takes many frames and ends exactly on its target.
TEST(ScoreRoundChange, CameraThenKickerAndBallGlideOntoTheirTargets) {
    MatchFixture m;
    m.run(0.6f);  // the first ball is on its spot
    engine::GameObject* ball = m.score->Ball.get();
    ASSERT_NE(nullptr, ball);
    // Moves the ball off its spot sideways and backwards, so the glide has to correct x as well as
    // z.
    ball->transform().setPosition(m.ballSpot->position() + engine::Vec3(0.4f, 0, -1.5f));
    // The spot is placed by hand one unit ahead of the kicker's place for round 1, which gives the
    // ball a target to travel to.
    m.ballSpot->setPosition(engine::Vec3(0, 0.11f, m.kickerZ[1] + 1));
    const engine::Vec3 kickerStart = m.kicker->transform().position();
    const engine::Quat ballStart = ball->transform().rotation();
    // Off to the side and up, as a slow-motion chase of the ball leaves it.
    m.camera->setPosition(m.camera->position() + engine::Vec3(2.5f, 2.4f, 0));
    setPlayerPoints(*m.score, 4);

    m.score->SetPlayerScore(1);
    ASSERT_TRUE(m.score->LerpCamera);
    EXPECT_FALSE(m.score->LerpBall);
    EXPECT_EQ(engine::Vec3(0, 3.06f, m.cameraZ[1]), m.score->NextPost) << "the glide aims where it ends";

    // Cleared after the goal, so the count below holds only the impulses given during the glides.
    engine::Haptics::clearRecorded();
    int cameraFrames = 0;
    // The limit of 600 frames keeps a glide that never ends from hanging the test; the assertion
    // after the loop then reports it.
    while (m.score->LerpCamera && cameraFrames < 600) {
        const engine::Vec3 before = m.camera->position();
        m.frame();
        ++cameraFrames;
        // The step that ends the glide must be short. A glide that stopped early and then snapped
        // to its target would pass the position check below but fail here.
        if (!m.score->LerpCamera) {
            EXPECT_LT(engine::distance(before, m.camera->position()), 0.25f) << "no last jump";
        }
        if (m.score->LerpCamera) {
            EXPECT_EQ(kickerStart, m.kicker->transform().position()) << "the kicker waits for the camera";
        }
    }
    ASSERT_FALSE(m.score->LerpCamera);
    EXPECT_GT(cameraFrames, 10) << "a glide, not a jump";
    EXPECT_EQ(engine::Vec3(0, 3.06f, m.cameraZ[1]), m.camera->position());
    const engine::Quat pitch = engine::euler(4.04f, 0, 0);
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(1.0f, std::abs(glm::dot(pitch, m.camera->rotation())), 1e-6);

    // The ball phase started in the camera's last frame, with one light impulse per frame.
    int ballFrames = 1;
    while (m.score->LerpBall && ballFrames < 600) {
        m.frame();
        ++ballFrames;
    }
    ASSERT_FALSE(m.score->LerpBall);
    EXPECT_GT(ballFrames, 10);
    const engine::Vec3 kickerEnd(kickerStart.x, kickerStart.y, m.kickerZ[1]);
    EXPECT_EQ(kickerEnd, m.kicker->transform().position());
    EXPECT_EQ(m.ballSpot->position(), ball->transform().position());
    // Multiplying by the inverse of the start rotation gives the turn in the ball's own frame.
    // Near-zero y and z parts mean it turned about its x axis alone, and an x part above 0.05 is a
    // turn of more than about 5.7 degrees.
    const engine::Quat roll = glm::inverse(ballStart) * ball->transform().rotation();
    EXPECT_GT(std::abs(roll.x), 0.05f) << "the ball rolls about its own x axis";
    EXPECT_NEAR(0, roll.y, 1e-5);
    EXPECT_NEAR(0, roll.z, 1e-5);
    const auto& impulses = engine::Haptics::recorded();
    EXPECT_EQ(static_cast<size_t>(ballFrames), impulses.size());
    EXPECT_TRUE(std::all_of(impulses.begin(), impulses.end(),
                            [](engine::HapticStrength s) { return s == engine::HapticStrength::Light; }));

    m.frames(30);
    EXPECT_EQ(kickerEnd, m.kicker->transform().position()) << "nothing moves after the glide";
    EXPECT_EQ(static_cast<size_t>(ballFrames), engine::Haptics::recorded().size());
}

TEST(ScoreRoundChange, CameraPositionSendsTheCameraToTheRoundsView) {
    MatchFixture m;
    m.frame();
    // Only the round is set, with no goal scored: SetCameraPosition takes its target from
    // GameLevel. It also has to end slow motion, which is why that flag starts out true.
    m.score->GameLevel = 3;
    m.score->isSlowMotion = true;
    m.score->SetCameraPosition();
    EXPECT_TRUE(m.score->LerpCamera);
    EXPECT_FALSE(m.score->isSlowMotion);
    EXPECT_EQ(engine::Vec3(0, 3.06f, m.cameraZ[3]), m.score->NextPost);
}

TEST(ScoreBars, BarsGlideTowardsTheirRounds) {
    MatchFixture m;
    m.frame();
    m.score->GameLevel = 2;
    m.score->AI0_playerLevel = 1;
    m.score->AI1_playerLevel = 5;
    m.score->ContinuesShot = 3;
    // A bar's goal is the round out of five: 2 / 5 = 0.4, 1 / 5 = 0.2 and 5 / 5 = 1. The player's
    // bar follows GameLevel, since playerLevel is left alone here. Three shots in a row take the
    // fever bar to 0.99, not to 1.
    const float goals[] = {0.4f, 0.2f, 1.0f};
    m.frame();
    const float dt = engine::Time::deltaTime();
    // The bars start at 0, so the first step is the whole gap times 2.5 times the frame time. With
    // frames of 1/60 s the player's bar would move 0.4 * 2.5 / 60, about 0.017.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(goals[i] * 2.5f * dt, m.progress[i]->fillAmount(), 1e-6) << i;
    EXPECT_NEAR(0.99f * 2.5f * dt, m.feverBar->fillAmount(), 1e-6);
    // Each step covers a share of the gap that is left, so a bar nears its goal ever more slowly;
    // after this many frames the rest is far below the tolerance.
    m.frames(600);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(goals[i], m.progress[i]->fillAmount(), 1e-4) << i;
    EXPECT_NEAR(0.99f, m.feverBar->fillAmount(), 1e-4);
}

// ---- the end of the match ----

namespace {

enum class Finisher { Player, Opponent0, Opponent1 };

struct Ending {
    const char* name;
    Finisher finisher;
    int player, ai0, ai1;  // points before the finishing goal (the finisher's is 29)
    // On equal points the competitor with the higher number is placed first: 12 and 12 put
    // opponent 1 before opponent 0, and 20 and 20 put opponent 1 before the player.
    std::vector<int> ranking;  // competitors by place: 0 player, 1 opponent 0, 2 opponent 1
    bool won;
};

// GoogleTest finds this function by the argument's type, so it has to stay in the same namespace
// as Ending. Failures then show the case's name rather than the raw bytes of the struct.
void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

// One plain point is enough: no bonus flag is set, so the finisher goes from 29 to 30, which ends
// the match.
void finish(MatchFixture& m, Finisher who) {
    switch (who) {
    case Finisher::Player: m.score->SetPlayerScore(1); break;
    case Finisher::Opponent0: m.score->AI0SetPlayerScore(1); break;
    case Finisher::Opponent1: m.score->AI1SetPlayerScore(1); break;
    }
}

engine::GameObject* kickerOf(MatchFixture& m, int competitor) {
    if (competitor == 0) return m.kicker;
    return competitor == 1 ? &m.ai0->gameObject() : &m.ai1->gameObject();
}

}  // namespace

class MatchEnd : public ::testing::TestWithParam<Ending> {};

TEST_P(MatchEnd, RankingBannerResultsAndCue) {
    const Ending& e = GetParam();
    MatchFixture m;
    // Chosen so that a win and a loss differ in both values: a win gives 5 and wraps 9 to 0, a
    // loss leaves 4 and 9.
    engine::Settings::setInt("TotalLevel", 4);
    engine::Settings::setInt("CurrentLevel", 9);
    m.run(2.1f);
    // The kicker has to be enabled here, or the check that the ending disables it would prove
    // nothing.
    m.player->setEnabled(true);  // the player's shot is on its way
    setPlayerPoints(*m.score, e.player);
    m.score->AI0Score = e.ai0;
    m.score->AI0_playerLevel = e.ai0 / 5;
    m.score->AI1Score = e.ai1;
    m.score->AI1_playerLevel = e.ai1 / 5;

    finish(m, e.finisher);

    // Checked first because the loop indexes three places.
    ASSERT_EQ(3u, m.score->PlayerRanks.size());
    for (size_t place = 0; place < 3; ++place)
        EXPECT_TRUE(m.score->PlayerRanks[place] == kickerOf(m, e.ranking[place])) << "place " << place;
    EXPECT_TRUE(m.resultPanel->activeSelf());
    EXPECT_FALSE(m.playPanel->activeSelf());
    EXPECT_EQ(e.won, m.winBanner->activeSelf());
    EXPECT_EQ(!e.won, m.lossBanner->activeSelf());
    EXPECT_FALSE(m.player->enabled()) << "the player's kicker stops at any finish";
    // An opponent's kicker is disabled only by its own finish. After a win by the player both
    // opponents stay enabled.
    EXPECT_EQ(e.finisher != Finisher::Opponent0, m.ai0->enabled());
    EXPECT_EQ(e.finisher != Finisher::Opponent1, m.ai1->enabled());
    EXPECT_EQ(e.finisher == Finisher::Opponent0, m.score->AI0Completed);
    EXPECT_EQ(e.finisher == Finisher::Opponent1, m.score->AI1Comeplted);

    const int playerPlace = static_cast<int>(std::find(e.ranking.begin(), e.ranking.end(), 0) - e.ranking.begin());
    // Ranks count from 0, so the winner's rank is 0. Each ranking lists all three competitors, so
    // the search always finds one.
    EXPECT_EQ(playerPlace, m.player->rank);
    const auto placeOf = [&](int c) { return static_cast<int>(std::find(e.ranking.begin(), e.ranking.end(), c) - e.ranking.begin()); };
    EXPECT_EQ(placeOf(1), m.ai0->Rank);
    EXPECT_EQ(placeOf(2), m.ai1->Rank);
    // Indexed by competitor, not by place. The opponents' names are read from the HUD because they
    // are drawn at random.
    const std::string names[] = {"You", m.playerNames[1]->text(), m.playerNames[2]->text()};
    for (size_t place = 0; place < 3; ++place) {
        const int c = e.ranking[place];
        SCOPED_TRACE(testing::Message() << "row " << place);
        EXPECT_EQ(names[c], m.resultNames[place]->text());
        EXPECT_EQ(std::to_string(m.score->competitors[static_cast<size_t>(c)].score), m.resultScores[place]->text())
            << "the points beside the name";
        // Pictures belong to the competitor, not to the row: the player's background and badge
        // move with the player's place.
        EXPECT_EQ(m.rowPictures[c], m.rowBackgrounds[place]->sprite);
        EXPECT_EQ(m.badgePictures[c], m.rowBadges[place]->sprite);
    }

    EXPECT_EQ(e.won ? 5 : 4, engine::Settings::getInt("TotalLevel"));
    EXPECT_EQ(e.won ? 0 : 9, engine::Settings::getInt("CurrentLevel"));
    ASSERT_TRUE(m.musicSource->clip);
    EXPECT_EQ(e.won ? "Win" : "Loss", m.musicSource->clip->name);
    EXPECT_FLOAT_EQ(1.0f, m.musicSource->volume());
    ASSERT_EQ(1u, m.musicSource->voices().size()) << "the cue replaces the music";
    EXPECT_FALSE(m.musicSource->voices()[0].oneShot);
}

// Each finisher has one case with the other two tied and one with them apart, so both the tie rule
// and the order by points are covered. The last argument names the tests; GoogleTest needs these
// names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Endings, MatchEnd,
    ::testing::Values(
        Ending{"PlayerWinsOpponentsTied", Finisher::Player, 29, 12, 12, {0, 2, 1}, true},
        Ending{"PlayerWinsOpponent0Ahead", Finisher::Player, 29, 13, 12, {0, 1, 2}, true},
        Ending{"Opponent0WinsOthersTied", Finisher::Opponent0, 20, 29, 20, {1, 2, 0}, false},
        Ending{"Opponent0WinsPlayerAhead", Finisher::Opponent0, 21, 29, 20, {1, 0, 2}, false},
        Ending{"Opponent1WinsOthersTied", Finisher::Opponent1, 15, 15, 29, {2, 1, 0}, false},
        Ending{"Opponent1WinsPlayerAhead", Finisher::Opponent1, 16, 15, 29, {2, 0, 1}, false}),
    [](const ::testing::TestParamInfo<Ending>& info) { return std::string(info.param.name); });

TEST(MatchEndStored, AWinMovesToTheNextEnvironment) {
    struct Case {
        std::optional<int> total, current;
        int totalAfter, currentAfter;
    };
    // Keys that are not set count as 0, so a first win stores 1 and 1. The environment goes up to
    // 9 and then back to 0; a stored value beyond that, such as 12, also goes to 0.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1, 1}, {4, 3, 5, 4}, {7, 8, 8, 9}, {8, 9, 9, 0}, {20, 12, 21, 0},
        {INT_MAX, 3, INT_MAX, 4},  // the level count saturates rather than wrapping negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total.value_or(-1) << " / " << c.current.value_or(-1));
        MatchFixture m;
        // An empty optional writes nothing, so the win meets a key this test has not set, which is
        // not the same as a stored 0.
        if (c.total) engine::Settings::setInt("TotalLevel", *c.total);
        if (c.current) engine::Settings::setInt("CurrentLevel", *c.current);
        m.frame();
        setPlayerPoints(*m.score, 29);
        m.score->SetPlayerScore(1);
        EXPECT_EQ(c.totalAfter, engine::Settings::getInt("TotalLevel"));
        EXPECT_EQ(c.currentAfter, engine::Settings::getInt("CurrentLevel"));
    }
}

TEST(MatchEndStored, TheWinIsPersistedInTheSettingsFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // The folder is removed first as well, in case an earlier run left one behind.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("football-match-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string file = (dir / "settings.json").string();
    {
        MatchFixture m({.settingsPath = file});
        engine::Settings::setInt("TotalLevel", 6);
        engine::Settings::setInt("CurrentLevel", 9);
        m.frame();
        setPlayerPoints(*m.score, 29);
        m.score->SetPlayerScore(1);
        m.frame();  // changes are saved by the end of the frame
    }
    // Leaves the file's store, so the values read after reopening can only come from the disk. The
    // assertion confirms that the key is gone from memory.
    engine::Settings::openInMemory();
    ASSERT_FALSE(engine::Settings::hasKey("TotalLevel"));
    engine::Settings::open(file);
    EXPECT_EQ(7, engine::Settings::getInt("TotalLevel"));
    EXPECT_EQ(0, engine::Settings::getInt("CurrentLevel"));
    // Puts the shared settings back in memory before the folder is deleted, so later tests do not
    // work on a file that is gone.
    engine::Settings::openInMemory();
    std::filesystem::remove_all(dir);
}

TEST(MatchEndOnce, LaterFinishesChangeScoresButNeverEndTheMatchAgain) {
    MatchFixture m;
    engine::Settings::setInt("TotalLevel", 2);
    m.frame();
    // All three stand one point short, so each later goal would be a finish of its own if the
    // match were still open.
    setPlayerPoints(*m.score, 29);
    m.score->AI0Score = 29;
    m.score->AI1Score = 29;
    m.score->SetPlayerScore(1);
    ASSERT_TRUE(m.winBanner->activeSelf());
    ASSERT_EQ(3, engine::Settings::getInt("TotalLevel"));

    // Hide what a second ending would show again.
    m.winBanner->setActive(false);
    m.resultPanel->setActive(false);
    m.musicSource->stop();
    // A copy, so that a later reordering of the live list can be noticed.
    const auto ranking = m.score->PlayerRanks;

    m.score->AI0SetPlayerScore(1);
    m.score->AI1SetPlayerScore(1);
    m.score->SetPlayerScore(1);

    // Scores keep counting after the end: the player goes 29, 30, 31 and each opponent reaches 30,
    // while the stored level stays at the 3 of the first win.
    EXPECT_EQ(31, m.score->PlayerScore);
    EXPECT_EQ(30, m.score->AI0Score);
    EXPECT_EQ(30, m.score->AI1Score);
    EXPECT_FALSE(m.winBanner->activeSelf());
    EXPECT_FALSE(m.lossBanner->activeSelf());
    EXPECT_FALSE(m.resultPanel->activeSelf());
    EXPECT_FALSE(m.musicSource->isPlaying());
    EXPECT_EQ(3, engine::Settings::getInt("TotalLevel"));
    ASSERT_EQ(ranking.size(), m.score->PlayerRanks.size());
    for (size_t i = 0; i < ranking.size(); ++i) EXPECT_TRUE(ranking[i] == m.score->PlayerRanks[i]);
    EXPECT_FALSE(m.score->AI0Completed) << "opponent 0 was already ranked";
}
