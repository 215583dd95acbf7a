// The game's whole flow in one headless run: menu → match → result → progression → menu,
// with the stored values checked at every step, from fresh and from prepared settings.
#include "app/HeadlessMatch.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "match/MainMenu.h"
#include "match/ScoreManager.h"
#include "progress/PendingReward.h"
#include "progress/ProgressManager.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// The stored values as the flow enters each scene, and the last frame's.
struct Steps {
    // Keys are the scene's name, "#" and its place in the visit order, so the return to the menu
    // is "Menu#4" and does not overwrite "Menu#1".
    std::map<std::string, std::map<std::string, int>> onEntering;
    std::vector<std::string> scenes;
    int playerScore = -1;
    std::string menuBestShown;

    // Meant to run after each frame. The settings are copied just once per visit, when the scene's
    // name differs from the last one recorded, so each entry shows what the earlier scenes had
    // stored by then.
    void observe() {
        const std::string scene = SceneManager::activeSceneName();
        if (scenes.empty() || scenes.back() != scene) {
            scenes.push_back(scene);
            auto& at = onEntering[scene + "#" + std::to_string(scenes.size())];
            // -1 marks a key that is not stored, which the checks must tell apart from a stored 0.
            for (const char* key : {"BestScore", "TotalLevel", "curXp", "curMapIndex"})
                at[key] = Settings::hasKey(key) ? Settings::getInt(key, 0) : -1;
        }
        // Overwritten on each frame of the match, so its last score is still here after the flow
        // has moved on to other scenes.
        if (const ScoreManager* sm = ScoreManager::_instance.get(); sm && scene == "2") playerScore = sm->PlayerScore;
        if (scene == "Menu")
            for (MainMenu* m : currentScene().liveComponents<MainMenu>()) menuBestShown = m->Txt_BestScore->text();
    }
};

// The process id keeps test programs running side by side off each other's file. The backup goes
// too, so that nothing from an earlier run is left beside it.
std::string tempSettings(const std::string& tag) {
    const auto p = std::filesystem::temp_directory_path() / ("football-flow-" + tag + "-" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(p);
    std::filesystem::remove(p.string() + ".bak");
    return p.string();
}

struct Flow : ::testing::Test {
    static void SetUpTestSuite() { registerScenes(); }
    // The pending reward is static and outlives a test, so one test's unclaimed match must not
    // reach the next.
    void SetUp() override { PendingReward::clear(); }

    Steps run(const std::string& path, MatchSummary& summary) {
        Settings::open(path);
        Random::seed(4);
        Engine eng;
        Steps steps;
        HeadlessMatchOptions o;
        o.scene = "Menu";
        o.seed = 4;
        o.afterFrame = [&] { steps.observe(); };
        bool played = false;
        EXPECT_TRUE(runHeadlessFlow(eng, o, true, summary, played));
        EXPECT_TRUE(played);
        return steps;
    }
};

TEST_F(Flow, FromAFreshStoreThroughAMatchAndItsClaimBackToTheMenu) {
    const std::string path = tempSettings("fresh");
    MatchSummary summary;
    const Steps steps = run(path, summary);
    // An assertion, because the keys below contain the visit numbers: with another order of
    // scenes, at() would throw.
    ASSERT_EQ((std::vector<std::string>{"Menu", "2", "Progress", "Menu"}), steps.scenes);
    ASSERT_TRUE(summary.finished);
    const bool won = summary.winner == "player";
    const auto& match = steps.onEntering.at("2#2");
    EXPECT_EQ(0, match.at("BestScore")) << "the menu stored the first launch's best score";
    const auto& progress = steps.onEntering.at("Progress#3");
    EXPECT_EQ(steps.playerScore, progress.at("BestScore"));
    // A win stores level 1, while a loss leaves the key out, hence -1 and not 0.
    EXPECT_EQ(won ? 1 : -1, progress.at("TotalLevel"));
    EXPECT_EQ(-1, progress.at("curXp")) << "nothing is claimed before the screen";
    const auto& menu = steps.onEntering.at("Menu#4");
    EXPECT_EQ(won ? 50 : 20, menu.at("curXp"));
    EXPECT_EQ(0, menu.at("curMapIndex"));
    EXPECT_EQ(std::to_string(steps.playerScore), steps.menuBestShown);
    EXPECT_EQ(steps.playerScore, summary.bestScoreAfter);
    EXPECT_EQ(won ? 50 : 20, summary.xpAfter);
    Settings::openInMemory();
}

TEST_F(Flow, FromPreparedSettingsABetterStoredScoreStaysAndTheClaimUnlocksAMap) {
    const std::string path = tempSettings("prepared");
    Settings::open(path);
    Settings::setInt("BestScore", 99);
    // Either result passes the 250: 240 + 50 = 290 after a win, 240 + 20 = 260 after a loss. So
    // the checks below need not ask who won.
    Settings::setInt("curXp", 240);
    Settings::setInt("curMapIndex", 3);
    Settings::setString("PlayerName", "Zo\xc3\xab");
    // run() opens the same path again, so the prepared values have to be in the file before it
    // starts.
    Settings::save();
    MatchSummary summary;
    const Steps steps = run(path, summary);
    ASSERT_EQ((std::vector<std::string>{"Menu", "2", "Progress", "Menu"}), steps.scenes);
    EXPECT_EQ("Zo\xc3\xab", summary.competitors[0].name);
    EXPECT_EQ(99, steps.onEntering.at("Progress#3").at("BestScore")) << "30 does not beat 99";
    const auto& menu = steps.onEntering.at("Menu#4");
    EXPECT_EQ(99, menu.at("BestScore"));
    EXPECT_EQ(0, menu.at("curXp")) << "240 + the reward passes the 250 of map 4; the rest is dropped";
    EXPECT_EQ(4, menu.at("curMapIndex"));
    EXPECT_EQ("99", steps.menuBestShown);
    Settings::openInMemory();
}

}  // namespace
