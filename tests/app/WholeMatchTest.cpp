// Whole matches of the real game scene, headless, with the autoplay bot on the player's side.
#include "app/HeadlessMatch.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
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
    o.afterFrame = [&] {
        const ScoreManager* sm = ScoreManager::_instance.get();
        const GameManager* gm = GameManager::_instance.get();
        if (!sm || !gm) return;
        // A round is settled once both glides are over.
        if ((spots.empty() || spots.back().round != sm->GameLevel) && !sm->LerpCamera && !sm->LerpBall && sm->Ball)
            spots.push_back({sm->GameLevel, sm->_CameraTransform->position(), sm->_player->transform().position(),
                             sm->BallPosition->position()});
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

    // Every round has its own spot, each one closer to the goal (z grows towards it).
    ASSERT_EQ(6u, spots.size());
    for (size_t r = 1; r < spots.size(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(static_cast<int>(r), spots[r].round);
        EXPECT_GT(spots[r].camera.z, spots[r - 1].camera.z + 0.5f);
        EXPECT_GT(spots[r].kicker.z, spots[r - 1].kicker.z + 0.5f);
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

// Whole three-way matches as today's game plays them (the opponents shoot, the keeper saves and
// is knocked over into 2-point goals), pinned: a change
// that is meant to change how matches play refreshes this table from `football --headless
// --autoplay --seed S --summary-json` with a fresh settings file; any other change must leave
// it as it is.
TEST_F(WholeMatch, TodaysSeedsPlayTheirKnownMatches) {
    const char* const known[] = {
        R"({"seed":1,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":31,"goals":20,"two_point_goals":10,"keeper_knock_overs":2,"keeper_blocks":2,"obstacle_knockdowns":5,"pyramid_knockdowns":1,"target_knockdowns":7,"wind":0.0},"opponent0":{"name":"Joe","score":7,"round":1,"shots":22,"goals":6,"two_point_goals":1,"keeper_knock_overs":1,"keeper_blocks":1,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":1,"wind":0.0},"opponent1":{"name":"Phill","score":11,"round":2,"shots":22,"goals":11,"two_point_goals":0,"keeper_knock_overs":0,"keeper_blocks":1,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":0,"wind":0.0}},"game_seconds":62.053,"frames":3744,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
        R"({"seed":2,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":23,"goals":19,"two_point_goals":11,"keeper_knock_overs":2,"keeper_blocks":2,"obstacle_knockdowns":2,"pyramid_knockdowns":2,"target_knockdowns":9,"wind":0.0},"opponent0":{"name":"Joe","score":7,"round":1,"shots":15,"goals":7,"two_point_goals":0,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":0,"wind":0.0},"opponent1":{"name":"Phill","score":8,"round":1,"shots":16,"goals":8,"two_point_goals":0,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":1,"pyramid_knockdowns":0,"target_knockdowns":0,"wind":0.0}},"game_seconds":48.15,"frames":2902,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
        R"({"seed":3,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":31,"goals":21,"two_point_goals":9,"keeper_knock_overs":3,"keeper_blocks":3,"obstacle_knockdowns":3,"pyramid_knockdowns":0,"target_knockdowns":7,"wind":0.0},"opponent0":{"name":"Alex","score":5,"round":1,"shots":21,"goals":4,"two_point_goals":1,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":2,"wind":0.0},"opponent1":{"name":"Ray","score":8,"round":1,"shots":22,"goals":7,"two_point_goals":1,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":1,"target_knockdowns":2,"wind":0.0}},"game_seconds":63.503,"frames":3833,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
        R"({"seed":4,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":31,"round":5,"shots":25,"goals":18,"two_point_goals":13,"keeper_knock_overs":6,"keeper_blocks":1,"obstacle_knockdowns":3,"pyramid_knockdowns":0,"target_knockdowns":8,"wind":0.0},"opponent0":{"name":"Joe","score":6,"round":1,"shots":18,"goals":6,"two_point_goals":0,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":0,"wind":0.0},"opponent1":{"name":"Roger","score":10,"round":2,"shots":21,"goals":8,"two_point_goals":2,"keeper_knock_overs":1,"keeper_blocks":0,"obstacle_knockdowns":1,"pyramid_knockdowns":1,"target_knockdowns":1,"wind":0.0}},"game_seconds":56.583,"frames":3437,"total_level":1,"current_level":1,"best_score":31,"xp":0,"map":0})",
        R"({"seed":5,"finished":true,"winner":"player","ranking":["player","opponent1","opponent0"],"competitors":{"player":{"name":"You","score":30,"round":5,"shots":29,"goals":21,"two_point_goals":9,"keeper_knock_overs":5,"keeper_blocks":0,"obstacle_knockdowns":2,"pyramid_knockdowns":1,"target_knockdowns":5,"wind":0.0},"opponent0":{"name":"Joe","score":8,"round":1,"shots":17,"goals":6,"two_point_goals":2,"keeper_knock_overs":0,"keeper_blocks":0,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":3,"wind":0.0},"opponent1":{"name":"Phill","score":8,"round":1,"shots":20,"goals":8,"two_point_goals":0,"keeper_knock_overs":0,"keeper_blocks":1,"obstacle_knockdowns":0,"pyramid_knockdowns":0,"target_knockdowns":0,"wind":0.0}},"game_seconds":59.303,"frames":3579,"total_level":1,"current_level":1,"best_score":30,"xp":0,"map":0})",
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
