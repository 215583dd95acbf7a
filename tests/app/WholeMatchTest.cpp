// Whole matches of the real game scene, headless, with the autoplay bot on the player's side.
#include "app/HeadlessMatch.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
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
    o.botSkill.level = 1;  // a strong player, who wins
    o.afterFrame = [&] {
        const ScoreManager* sm = ScoreManager::_instance.get();
        const GameManager* gm = GameManager::_instance.get();
        if (!sm || !gm) return;
        // A round is settled once both glides are over.
        if ((spots.empty() || spots.back().round != sm->GameLevel) && !sm->LerpCamera && !sm->LerpBall && sm->Ball)
            spots.push_back({sm->GameLevel, sm->_CameraTransform->position(), sm->_player->transform().position(),
                             sm->BallPosition->position(),
                             Vec3(0, 3.06f, sm->CameraLevel.at(static_cast<size_t>(sm->GameLevel))),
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
        if (r > 0) EXPECT_GT(spots[r].kicker.z, spots[r - 1].kicker.z + 0.5f);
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

// A whole match the opponents win, as a weak player loses one at level 0: the loss banner, nothing stored, the ranking by the scores the match ended with (a tie goes to the
// later competitor), and every opponent's goal a ball of that opponent's, "AIFootball0" or
// "AIFootball1", entering the goal in flight (the trace shows it enter and, in the same frame,
// the opponent's next ball placed, as the stopped flight hands it over).
TEST_F(WholeMatch, AMatchTheOpponentsWinStoresNothingAndRanksByTheScores) {
    Settings::openInMemory();
    // The trace lines, one list per frame's time stamp, in order.
    std::vector<std::pair<std::string, std::vector<std::string>>> byTime;
    Trace::setSink([&](const std::string& line) {
        const std::string time = line.substr(0, line.find(' '));
        if (byTime.empty() || byTime.back().first != time) byTime.push_back({time, {}});
        byTime.back().second.push_back(line.substr(line.find(' ') + 1));
    });
    Trace::setEnabled(true);
    Engine eng;
    bool sawLoss = false;
    HeadlessMatchOptions o;
    o.seed = 4;
    o.botSkill.level = 0;  // a beginner, who loses by far
    o.afterFrame = [&] {
        const ScoreManager* sm = ScoreManager::_instance.get();
        if (sm && !sm->PlayerRanks.empty()) sawLoss = sm->Loss->activeSelf() && !sm->Win->activeSelf();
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
    if (second.score == third.score) EXPECT_GT(second.id, third.id) << "a tie goes to the later competitor";

    // Each opponent's goals, read from the trace up to the finish.
    std::array<int, 2> goalsSeen{};
    for (const auto& [time, lines] : byTime) {
        for (auto line = lines.begin(); line != lines.end(); ++line)
            for (int n = 0; n < 2; ++n) {
                const std::string ball = "\"AIFootball" + std::to_string(n) + "\"";
                if (*line == "trigger " + ball + " \"GoalTrigger\"" && std::find(line, lines.end(), "clone " + ball) != lines.end())
                    ++goalsSeen[static_cast<size_t>(n)];
            }
        if (std::find(lines.begin(), lines.end(), "active \"Loss\" true") != lines.end()) break;  // the finish
    }
    EXPECT_GT(byId.at("opponent0")->goals + byId.at("opponent1")->goals, 20);
    EXPECT_EQ(byId.at("opponent0")->goals, goalsSeen[0]);
    EXPECT_EQ(byId.at("opponent1")->goals, goalsSeen[1]);
}

// Whole three-way matches as today's game plays them (the opponents shoot, the keeper saves and
// is knocked over into 2-point goals), pinned: a change
// that is meant to change how matches play refreshes this table from `football --headless
// --autoplay --seed S --summary-json` with a fresh settings file; any other change must leave
// it as it is.
TEST_F(WholeMatch, TodaysSeedsPlayTheirKnownMatches) {
    const char* const known[] = {
        R"({"seed":1,"finished":true,"winner":"player","ranking":["player","opponent0","opponent1"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":31,"goals":17,"two_point_goals":13,"keeper_knock_overs":1,"keeper_blocks":1,"obstacle_knockdowns":5,"pyramid_knockdowns":0,"target_knockdowns":12},"opponent0":{"name":"Joe","score":13,"round":2,"shots":28,"goals":9,"two_point_goals":4,"keeper_knock_overs":1,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":1,"target_knockdowns":4},"opponent1":{"name":"Phill","score":12,"round":2,"shots":28,"goals":9,"two_point_goals":3,"keeper_knock_overs":1,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":3}},"game_seconds":83.873,"frames":5070,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
        R"({"seed":2,"finished":true,"winner":"player","ranking":["player","opponent0","opponent1"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":33,"goals":18,"two_point_goals":12,"keeper_knock_overs":4,"keeper_blocks":1,"obstacle_knockdowns":10,"pyramid_knockdowns":0,"target_knockdowns":9},"opponent0":{"name":"Joe","score":9,"round":1,"shots":30,"goals":9,"two_point_goals":0,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":1,"pyramid_knockdowns":1,"target_knockdowns":0},"opponent1":{"name":"Phill","score":7,"round":1,"shots":31,"goals":5,"two_point_goals":2,"keeper_knock_overs":1,"keeper_blocks":1,"obstacle_knockdowns":1,"pyramid_knockdowns":0,"target_knockdowns":3}},"game_seconds":88.993,"frames":5397,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
        R"({"seed":3,"finished":true,"winner":"player","ranking":["player","opponent0","opponent1"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":39,"goals":19,"two_point_goals":11,"keeper_knock_overs":3,"keeper_blocks":3,"obstacle_knockdowns":7,"pyramid_knockdowns":0,"target_knockdowns":10},"opponent0":{"name":"Alex","score":14,"round":2,"shots":35,"goals":12,"two_point_goals":2,"keeper_knock_overs":1,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":2},"opponent1":{"name":"Ray","score":11,"round":2,"shots":36,"goals":9,"two_point_goals":2,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":1,"pyramid_knockdowns":1,"target_knockdowns":5}},"game_seconds":104.183,"frames":6293,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
        R"({"seed":4,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":31,"round":5,"shots":53,"goals":19,"two_point_goals":12,"keeper_knock_overs":4,"keeper_blocks":3,"obstacle_knockdowns":11,"pyramid_knockdowns":1,"target_knockdowns":10},"opponent0":{"name":"Joe","score":17,"round":3,"shots":49,"goals":17,"two_point_goals":0,"keeper_knock_overs":0,"keeper_blocks":1,"obstacle_knockdowns":1,"pyramid_knockdowns":0,"target_knockdowns":0},"opponent1":{"name":"Roger","score":25,"round":5,"shots":50,"goals":22,"two_point_goals":3,"keeper_knock_overs":2,"keeper_blocks":0,"obstacle_knockdowns":3,"pyramid_knockdowns":0,"target_knockdowns":1}},"game_seconds":134.243,"frames":8088,"total_level":1,"current_level":1,"best_score":31,"xp":0,"map":0})",
        R"({"seed":5,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":34,"goals":18,"two_point_goals":12,"keeper_knock_overs":3,"keeper_blocks":0,"obstacle_knockdowns":2,"pyramid_knockdowns":1,"target_knockdowns":9},"opponent0":{"name":"Joe","score":11,"round":2,"shots":29,"goals":8,"two_point_goals":3,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":4},"opponent1":{"name":"Phill","score":14,"round":2,"shots":28,"goals":13,"two_point_goals":1,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":2,"pyramid_knockdowns":0,"target_knockdowns":1}},"game_seconds":85.833,"frames":5181,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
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
        got.erase("wall_ms");
        EXPECT_EQ(want, got);
    }
}

}  // namespace
