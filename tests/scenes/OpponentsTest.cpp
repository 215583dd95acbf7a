// The two opponents in the real game scene: they shoot on their own, and a match they win is
// lost for the player.
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "match/AudioManager.h"
#include "scenes/GameSceneFixture.h"

#include <gtest/gtest.h>

namespace scenes::testing {
namespace {

using Opponents = GameSceneFixture;

TEST_F(Opponents, ShootAtTheGoalAndScoreWithTheirOwnBalls) {
    const ScoreManager& sm = *ScoreManager::_instance;
    // Waits up to 60 simulated seconds for both opponents to score, and stops as soon as they
    // have. The scores in the message tell which of them failed to.
    ASSERT_TRUE(eng.runUntil([&] { return sm.AI0Score > 0 && sm.AI1Score > 0; }, 60, kFrame))
        << "opponent 0 scored " << sm.AI0Score << ", opponent 1 " << sm.AI1Score;
    // No stroke is drawn in this test, so any point for the player would be an opponent's goal
    // credited to the wrong competitor.
    EXPECT_EQ(0, sm.PlayerScore);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(Opponents, EachKickPlaysTheFiguresKickForAMoment) {
    const AIManager& ai = *AIManager::_aimanager;
    const AIPlayer& kicker = *ai.AIPlayer1->getComponent<AIPlayer>();
    ASSERT_TRUE(kicker._anim);
    EXPECT_FALSE(kicker._anim->getBool("Kick"));
    // The kick is recognised by the ball's body leaving its kinematic state. A ball not yet
    // spawned, or one without a body, counts as not kicked.
    const auto kicked = [&] {
        const auto* body = ai.AIFootball1 ? ai.AIFootball1->getComponent<engine::Rigidbody>() : nullptr;
        return body && !body->isKinematic();
    };
    ASSERT_TRUE(eng.runUntil(kicked, 6, kFrame));
    EXPECT_TRUE(kicker._anim->getBool("Kick"));
    const double from = engine::Time::timeAsDouble();
    ASSERT_TRUE(eng.runUntil([&] { return !kicker._anim->getBool("Kick"); }, 1, kFrame));
    // Both waits end on whole frames, so the measured time can be off by about a frame. The
    // tolerance of 1.5 frames is 0.025 s, which accepts 0.125 to 0.175 s.
    EXPECT_NEAR(0.15, engine::Time::timeAsDouble() - from, 1.5 * kFrame);
}

// The player never shoots; the opponents start a goal or two short of 30.
TEST_F(Opponents, AMatchTheyWinIsLostWithTheLossBannerAndCueAndNothingStored) {
    engine::Settings::setInt("TotalLevel", 4);
    engine::Settings::setInt("CurrentLevel", 2);
    eng.frame(kFrame);
    ScoreManager& sm = *ScoreManager::_instance;
    sm.AI0Score = 28;
    sm.AI1Score = 28;
    // The ranks stay empty until the match is decided, so the first entry serves as the signal
    // that it is over.
    ASSERT_TRUE(eng.runUntil([&] { return !sm.PlayerRanks.empty(); }, 120, kFrame));

    // Either opponent may finish first. The test reads which one did and derives the expected
    // order from that, so it does not depend on how the seeded shots fall.
    const bool zeroFinished = sm.AI0Completed;
    EXPECT_NE(zeroFinished, sm.AI1Comeplted) << "one finisher";
    const int finisher = zeroFinished ? Competitor::kOpponent0 : Competitor::kOpponent1;
    const int other = zeroFinished ? Competitor::kOpponent1 : Competitor::kOpponent0;
    EXPECT_GE(sm.competitors[finisher].score, 30);
    // Second: the player only with more points than the other opponent (a tie goes to the opponent).
    const int second = sm.PlayerScore > sm.competitors[other].score ? Competitor::kPlayer : other;
    // Whoever is left over is third. With the player on 0 and the other opponent on 28, the
    // opponent is second and the player third.
    const int third = second == other ? Competitor::kPlayer : other;
    ASSERT_EQ(3u, sm.PlayerRanks.size());
    EXPECT_EQ(sm.competitors[finisher].kicker, sm.PlayerRanks[0]);
    EXPECT_EQ(sm.competitors[second].kicker, sm.PlayerRanks[1]);
    EXPECT_EQ(sm.competitors[third].kicker, sm.PlayerRanks[2]);

    EXPECT_TRUE(sm.Loss->activeSelf());
    EXPECT_FALSE(sm.Win->activeSelf());
    const AudioManager& audio = *AudioManager::_instance;
    // The cue replaces the clip on the background music's source, so that source is where to look
    // for it.
    EXPECT_EQ(audio.Sound_Loss, audio.AudioSrc_Bg->clip) << "the loss cue";
    // The values written at the top, 4 and 2, must come back unchanged.
    EXPECT_EQ(4, engine::Settings::getInt("TotalLevel")) << "nothing stored on a loss";
    EXPECT_EQ(2, engine::Settings::getInt("CurrentLevel"));
    // Entry 0 of the score texts belongs to the first rank, so it shows the finisher's score and
    // not the player's.
    EXPECT_EQ(std::to_string(sm.competitors[finisher].score), sm.Txt_PlayerScore[0]->text());
}

}  // namespace
}  // namespace scenes::testing
