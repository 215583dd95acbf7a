// Whole matches of the real game scene, headless, with the autoplay bot on the player's side.
#include "app/HeadlessMatch.h"
#include "app/Version.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "opponents/AIManager.h"
#include "scenes/GameLayout.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <utility>
#include <unistd.h>

using namespace engine;

namespace {

std::string tempSettings(const std::string& tag) {
    const auto p = std::filesystem::temp_directory_path() / ("football-" + tag + "-" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(p);
    std::filesystem::remove(p.string() + ".bak");
    return p.string();
}

// What the glides of one round change leave behind: where camera, kicker and ball stand.
struct RoundSpot {
    int round;
    Vec3 camera, kicker, ball;
    Vec3 view;      // the round's camera spot
    float kickerZ;  // the round's kicker spot
};

struct WholeMatch : ::testing::Test {
    static void SetUpTestSuite() { registerScenes(); }
};

TEST_F(WholeMatch, ThePlayerAloneWinsAndRaisesTheStoredLevels) {
    const std::string path = tempSettings("win");
    Settings::open(path);
    Settings::setInt("TotalLevel", 3);
    Settings::setInt("CurrentLevel", 9);
    ASSERT_TRUE(Settings::save());

    Engine eng;
    std::vector<RoundSpot> spots;
    bool sawResultPanel = false, sawWin = false;
    HeadlessMatchOptions o;
    o.seed = 7;
    o.botSkill = 1;  // a strong player, who wins
    o.afterFrame = [&] {
        const ScoreManager* sm = ScoreManager::_instance.get();
        const GameManager* gm = GameManager::_instance.get();
        if (!sm || !gm) return;
        // A round is settled once both glides are over.
        if ((spots.empty() || spots.back().round != sm->GameLevel) && !sm->LerpCamera && !sm->LerpBall && sm->Ball)
            spots.push_back({sm->GameLevel, sm->_CameraTransform->position(), sm->_player->transform().position(),
                             sm->BallPosition->position(),
                             Vec3(0, scenes::layout::kCameraHeights.at(static_cast<size_t>(sm->GameLevel)),
                                  sm->CameraLevel.at(static_cast<size_t>(sm->GameLevel))),
                             sm->PlayerLevel.at(static_cast<size_t>(sm->playerLevel))});
        if (!sm->PlayerRanks.empty()) {
            sawResultPanel = gm->Panels.at(2)->activeSelf() && !gm->Panels.at(1)->activeSelf();
            sawWin = sm->Win->activeSelf() && !sm->Loss->activeSelf();
        }
    };
    MatchSummary s;
    ASSERT_TRUE(runHeadlessMatch(eng, o, s));

    ASSERT_TRUE(s.finished);
    EXPECT_EQ("player", s.winner);
    EXPECT_GE(s.competitors[0].score, 30);
    EXPECT_EQ(5, s.competitors[0].round);
    EXPECT_GE(s.competitors[0].shots, s.competitors[0].goals);
    EXPECT_TRUE(sawResultPanel);
    EXPECT_TRUE(sawWin);

    // Every round has its own spot, each one closer to the goal (z grows towards it), and the
    // camera settles on the round's view.
    ASSERT_EQ(6u, spots.size());
    for (size_t r = 0; r < spots.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(static_cast<int>(r), spots[r].round);
        EXPECT_LT(distance(spots[r].camera, spots[r].view), 1e-3f);
        EXPECT_NEAR(spots[r].kickerZ, spots[r].kicker.z, 1e-3f);
        if (r > 0) {
            EXPECT_GT(spots[r].kicker.z, spots[r - 1].kicker.z + 0.5f);
        }
    }

    // The win is on disk: reopen the file as a new run would.
    Settings::open(path);
    EXPECT_EQ(4, Settings::getInt("TotalLevel"));
    EXPECT_EQ(0, Settings::getInt("CurrentLevel"));
    std::filesystem::remove(path);
}

TEST_F(WholeMatch, TheSameSeedPlaysTheSameMatch) {
    auto play = [](uint64_t seed) {
        Settings::openInMemory();
        Engine eng;
        HeadlessMatchOptions o;
        o.seed = seed;
        MatchSummary s;
        EXPECT_TRUE(runHeadlessMatch(eng, o, s));
        s.wallMilliseconds = 0;  // the only figure that depends on the machine
        return toJson(s);
    };
    const std::string a = play(11);
    EXPECT_EQ(a, play(11));
    EXPECT_NE(a, play(12)) << "a different seed should play differently";
}

// A whole match the opponents win, as a weak player loses one at level 0: the loss banner,
// nothing stored, the ranking by the scores the match ended with (a tie goes to the later
// competitor), and every goal of an opponent's scored by a ball of that opponent's,
// "AIFootball0" or "AIFootball1": each rise of its score comes in a frame in which the trace
// shows its ball entering the goal.
TEST_F(WholeMatch, AMatchTheOpponentsWinStoresNothingAndRanksByTheScores) {
    Settings::openInMemory();
    std::vector<std::string> frameLines;  // the trace of the frame just run
    Trace::setSink([&](const std::string& line) { frameLines.push_back(line.substr(line.find(' ') + 1)); });
    Trace::setEnabled(true);
    Engine eng;
    bool sawLoss = false, over = false;
    std::array<int, 2> lastScore{}, goals{}, goalsWithoutTheirBall{};
    HeadlessMatchOptions o;
    o.seed = 4;
    o.botSkill = 0;  // a beginner, who loses by far
    o.afterFrame = [&] {
        const ScoreManager* sm = ScoreManager::_instance.get();
        if (sm && !over) {  // up to the frame of the finish
            over = !sm->PlayerRanks.empty();
            for (int n = 0; n < 2; ++n) {
                const int score = sm->competitors[static_cast<size_t>(Competitor::opponent(n))].score;
                if (score == lastScore[static_cast<size_t>(n)]) continue;
                lastScore[static_cast<size_t>(n)] = score;
                ++goals[static_cast<size_t>(n)];
                const std::string entered = "trigger \"" + std::string(AIManager::BallName(n)) + "\" \"GoalTrigger\"";
                if (std::find(frameLines.begin(), frameLines.end(), entered) == frameLines.end())
                    ++goalsWithoutTheirBall[static_cast<size_t>(n)];
            }
        }
        if (sm && !sm->PlayerRanks.empty() && !sawLoss) sawLoss = sm->Loss->activeSelf() && !sm->Win->activeSelf();
        frameLines.clear();
    };
    MatchSummary s;
    ASSERT_TRUE(runHeadlessMatch(eng, o, s));
    Trace::setEnabled(false);
    Trace::setSink({});

    ASSERT_TRUE(s.finished);
    EXPECT_NE("player", s.winner);
    EXPECT_TRUE(sawLoss);
    EXPECT_FALSE(Settings::hasKey("TotalLevel")) << "a loss raised the level";
    EXPECT_FALSE(Settings::hasKey("CurrentLevel")) << "a loss moved the environment on";
    EXPECT_EQ(0, s.totalLevelAfter);

    std::map<std::string, const CompetitorStats*> byId;
    for (const CompetitorStats& c : s.competitors) byId[c.id] = &c;
    ASSERT_EQ(3u, s.ranking.size());
    const CompetitorStats& first = *byId.at(s.ranking[0]);
    const CompetitorStats& second = *byId.at(s.ranking[1]);
    const CompetitorStats& third = *byId.at(s.ranking[2]);
    EXPECT_GE(first.score, 30);
    EXPECT_LT(second.score, 30);
    EXPECT_GE(second.score, third.score);
    // Competitor order: the player, opponent 0, opponent 1.
    if (second.score == third.score) {
        EXPECT_GT(&second, &third) << "a tie goes to the later competitor";
    }

    EXPECT_GT(goals[0] + goals[1], 20);
    EXPECT_EQ(0, goalsWithoutTheirBall[0]) << "opponent 0 scored without its ball entering the goal";
    EXPECT_EQ(0, goalsWithoutTheirBall[1]) << "opponent 1 scored without its ball entering the goal";
    EXPECT_EQ(byId.at("opponent0")->goals, goals[0]);
    EXPECT_EQ(byId.at("opponent1")->goals, goals[1]);
}

// Whole three-way matches as today's game plays them (the opponents shoot, the keeper saves and
// is knocked over into 2-point goals), pinned: a change
// that is meant to change how matches play refreshes this table from `football --headless
// --autoplay --seed S --summary-json` with a fresh settings file; any other change must leave
// it as it is.
TEST_F(WholeMatch, TodaysSeedsPlayTheirKnownMatches) {
    const char* const known[] = {
        R"({"seed":1,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":31,"round":5,"shots":32,"goals":16,"two_point_goals":15,"keeper_knock_overs":3,"keeper_blocks":1,"obstacle_knockdowns":8,"pyramid_knockdowns":1,"target_knockdowns":12,"wind":0.0,"fever_balls":1},"opponent0":{"name":"Joe","score":15,"round":3,"shots":32,"goals":11,"two_point_goals":4,"keeper_knock_overs":1,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":4,"wind":0.0,"fever_balls":0},"opponent1":{"name":"Phill","score":19,"round":3,"shots":35,"goals":16,"two_point_goals":3,"keeper_knock_overs":1,"keeper_blocks":1,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":2,"wind":0.0,"fever_balls":0}},"game_seconds":97.56,"frames":5887,"total_level":1,"current_level":1,"best_score":31,"xp":0,"map":0,"start_level":0,"bot_skill":0.25})",
        R"({"seed":2,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":31,"round":5,"shots":43,"goals":18,"two_point_goals":13,"keeper_knock_overs":2,"keeper_blocks":4,"obstacle_knockdowns":9,"pyramid_knockdowns":0,"target_knockdowns":13,"wind":0.0,"fever_balls":2},"opponent0":{"name":"Joe","score":15,"round":3,"shots":44,"goals":13,"two_point_goals":2,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":1,"pyramid_knockdowns":0,"target_knockdowns":2,"wind":0.0,"fever_balls":0},"opponent1":{"name":"Phill","score":20,"round":4,"shots":46,"goals":16,"two_point_goals":4,"keeper_knock_overs":2,"keeper_blocks":1,"obstacle_knockdowns":0,"pyramid_knockdowns":1,"target_knockdowns":5,"wind":0.0,"fever_balls":0}},"game_seconds":124.503,"frames":7501,"total_level":1,"current_level":1,"best_score":31,"xp":0,"map":0,"start_level":0,"bot_skill":0.25})",
        R"({"seed":3,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":43,"goals":18,"two_point_goals":12,"keeper_knock_overs":4,"keeper_blocks":1,"obstacle_knockdowns":12,"pyramid_knockdowns":1,"target_knockdowns":10,"wind":0.0,"fever_balls":2},"opponent0":{"name":"Alex","score":23,"round":4,"shots":46,"goals":20,"two_point_goals":3,"keeper_knock_overs":1,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":3,"wind":0.0,"fever_balls":0},"opponent1":{"name":"Ray","score":24,"round":4,"shots":47,"goals":21,"two_point_goals":3,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":1,"pyramid_knockdowns":0,"target_knockdowns":3,"wind":0.0,"fever_balls":0}},"game_seconds":130.76,"frames":7866,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0,"start_level":0,"bot_skill":0.25})",
        R"({"seed":4,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":31,"round":5,"shots":45,"goals":20,"two_point_goals":11,"keeper_knock_overs":4,"keeper_blocks":0,"obstacle_knockdowns":11,"pyramid_knockdowns":1,"target_knockdowns":9,"wind":0.0,"fever_balls":1},"opponent0":{"name":"Joe","score":19,"round":3,"shots":50,"goals":16,"two_point_goals":3,"keeper_knock_overs":2,"keeper_blocks":0,"obstacle_knockdowns":3,"pyramid_knockdowns":0,"target_knockdowns":1,"wind":0.0,"fever_balls":0},"opponent1":{"name":"Roger","score":19,"round":3,"shots":48,"goals":17,"two_point_goals":2,"keeper_knock_overs":1,"keeper_blocks":1,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":1,"wind":0.0,"fever_balls":0}},"game_seconds":137.727,"frames":8331,"total_level":1,"current_level":1,"best_score":31,"xp":0,"map":0,"start_level":0,"bot_skill":0.25})",
        R"({"seed":5,"finished":true,"winner":"player","ranking":["player","opponent0","opponent1"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":37,"goals":18,"two_point_goals":12,"keeper_knock_overs":4,"keeper_blocks":6,"obstacle_knockdowns":6,"pyramid_knockdowns":2,"target_knockdowns":9,"wind":0.0,"fever_balls":2},"opponent0":{"name":"Joe","score":17,"round":3,"shots":40,"goals":15,"two_point_goals":2,"keeper_knock_overs":2,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":0,"wind":0.0,"fever_balls":0},"opponent1":{"name":"Phill","score":16,"round":3,"shots":36,"goals":14,"two_point_goals":2,"keeper_knock_overs":2,"keeper_blocks":0,"obstacle_knockdowns":2,"pyramid_knockdowns":0,"target_knockdowns":2,"wind":0.0,"fever_balls":0}},"game_seconds":108.16,"frames":6505,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0,"start_level":0,"bot_skill":0.25})",
    };
    for (const char* expected : known) {
        const nlohmann::json want = nlohmann::json::parse(expected);
        SCOPED_TRACE(want["seed"].dump());
        Settings::openInMemory();
        Engine eng;
        HeadlessMatchOptions o;
        o.seed = want["seed"].get<uint64_t>();
        MatchSummary s;
        ASSERT_TRUE(runHeadlessMatch(eng, o, s));
        nlohmann::json got = nlohmann::json::parse(toJson(s));
        EXPECT_EQ(got["version"], programVersion());
        got.erase("wall_ms");
        got.erase("version");
        EXPECT_EQ(want, got);
    }
}

}  // namespace
