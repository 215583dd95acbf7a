// The progression screen of the real scene "Progress": loading the stored progress, the
// reward on offer, the claim with its bar, the unlock with its pop-up, saving, the last map.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "progress/PendingReward.h"
#include "progress/ProgressManager.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Drives the progression screen through the real scene, with the settings store kept in memory so
// that a stored state can be planted before loading and read back after a claim. A test writes its
// settings first and then calls open(), because the scene reads both the store and the pending
// reward as it starts. From there time moves only through eng.frame and eng.frames, so the bar,
// the settling of the claim and the pop-up can be checked at chosen frames. Log lines above Info
// are collected, which lets a test demand one warning or none.
constexpr float kFrame = 1.0f / 60.0f;

struct Progress : ::testing::Test {
    Engine eng;
    std::vector<std::string> warnings;
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) warnings.push_back(line);
        });
        Settings::openInMemory();
        registerScenes();
        PendingReward::clear();
    }
    void TearDown() override {
        PendingReward::clear();
        Log::setSink({});
    }
    // Offers the reward before the scene loads; without an argument nothing is offered. Loading
    // again replaces the scene, so use the reference from the latest call.
    ProgressManager& open(std::optional<int> reward = std::nullopt) {
        if (reward) PendingReward::offer(*reward);
        EXPECT_TRUE(eng.loadSceneNow("Progress"));
        eng.frame(kFrame);  // the first frame puts the reward on offer
        return *ProgressManager::Instance;
    }
    // 70 frames are about 1.17 s: the bar needs 30 of them, and the rest covers the pause before
    // the claim settles and is saved.
    void claimAndSettle(ProgressManager& pm) {
        pm.ClaimReward();
        eng.frames(70, kFrame);
    }
};

TEST_F(Progress, AFirstRunStartsAtMapZeroWithAnEmptyBar) {
    ProgressManager& pm = open();
    EXPECT_EQ(0, pm.curMapIndex);
    EXPECT_EQ(0, pm.curXp);
    EXPECT_FLOAT_EQ(0.0f, pm.xpProgressBarImage->fillAmount());
    EXPECT_EQ("0/100 XP", pm.curXpText->text());
    EXPECT_TRUE(pm.claimButton->interactable);
    EXPECT_FALSE(pm.continueButton->interactable);
    EXPECT_EQ(pm.levelImages[0], pm.curLevelImage->sprite);
    EXPECT_EQ(pm.levelImages[1], pm.nextLevelImage->sprite);
    EXPECT_TRUE(pm.environments[0]->activeSelf());
    EXPECT_FALSE(pm.environments[1]->activeSelf());
}

TEST_F(Progress, AClaimAddsTheRewardUnlocksAtTheRequirementAndSaves) {
    struct Case {
        int storedXp, reward;  // reward index: 0 won (50 XP), 1 lost (20 XP)
        int xpAfter, mapAfter;
        bool popup;
    };
    // The requirement on map 0 is 100 XP. 80 + 20 reaches it exactly and 80 + 50 = 130 passes it;
    // both end on map 1 with 0 XP, so nothing is carried over.
    const std::vector<Case> cases = {
        {10, 1, 30, 0, false},  // no level-up
        {80, 1, 0, 1, true},    // exactly the requirement
        {80, 0, 0, 1, true},    // past it: the 30 extra are dropped
        {0, 0, 50, 0, false},
    };
    for (const Case& c : cases) {
        // The case before saved its own map and XP, which would otherwise be the starting point of
        // this one.
        Settings::deleteAll();
        Settings::setInt("curXp", c.storedXp);
        ProgressManager& pm = open(c.reward);
        EXPECT_EQ(c.reward == 0 ? pm.congratulationsSprite : pm.tryAgainSprite, pm.msgTextImage->sprite);
        const int offered = c.reward == 0 ? 50 : 20;
        EXPECT_EQ("Reward : " + std::to_string(offered) + " XP", pm.curRewardText->text());
        pm.ClaimReward();
        EXPECT_FALSE(pm.claimButton->interactable);
        // Half of the bar's 30 frames, so the fill must lie strictly between start and target. For
        // 80 + 50 the target is capped at a full bar, 1.0 and not 1.3.
        eng.frames(15, kFrame);  // the bar is on its way
        const float mid = pm.xpProgressBarImage->fillAmount();
        EXPECT_GT(mid, c.storedXp / 100.0f) << c.storedXp;
        EXPECT_LT(mid, std::min(1.0f, (c.storedXp + offered) / 100.0f)) << c.storedXp;
        eng.frames(20, kFrame);  // the bar has arrived, the claim has not settled
        EXPECT_FALSE(pm.continueButton->interactable);
        // Only the map key can show an early save here, since the test stored curXp itself.
        EXPECT_FALSE(Settings::hasKey("curMapIndex")) << "saved before the claim settled";
        EXPECT_EQ(c.popup, pm.mapHighlightImage->gameObject().activeSelf());
        eng.frames(35, kFrame);
        EXPECT_TRUE(pm.continueButton->interactable);
        // The default of -1 tells a key that was never saved from a saved 0.
        EXPECT_EQ(c.xpAfter, Settings::getInt("curXp", -1)) << c.storedXp << " + " << offered;
        EXPECT_EQ(c.mapAfter, Settings::getInt("curMapIndex", -1));
        EXPECT_EQ(c.popup, pm.mapUnlockedPanel->activeSelf());
        if (c.popup) {
            eng.frames(31, kFrame);
            EXPECT_FLOAT_EQ(1.0f, pm.mapUnlockedPopup->transform().localScale().x) << "the pop-up scaled in";
            EXPECT_EQ(pm.levelImages[1], pm.mapUnlockedImage->sprite) << "it shows the new map";
            pm.ShowLevelUpScreen(false);
            eng.frames(31, kFrame);
            EXPECT_FALSE(pm.mapUnlockedPanel->activeSelf());
        }
    }
}

TEST_F(Progress, TheBarTextShowsWholeNumbersTruncated) {
    Settings::setInt("curXp", 10);
    ProgressManager& pm = open(0);
    std::vector<std::string> texts;
    pm.ClaimReward();
    // One frame more than the bar's 30, so the last text is read after the bar has arrived.
    for (int i = 0; i < 31; ++i) {
        eng.frame(kFrame);
        texts.push_back(pm.curXpText->text());
    }
    for (const std::string& t : texts) EXPECT_EQ(std::string::npos, t.find('.')) << t;
    EXPECT_EQ("60/100 XP", texts.back());
    // 10 → 60 over 30 frames: frame k shows floor(10 + 50k/30); the first is 11 (11.67).
    EXPECT_EQ("11/100 XP", texts.front());
}

TEST_F(Progress, AClaimWithNothingOfferedAddsNothing) {
    Settings::setInt("curXp", 40);
    ProgressManager& pm = open();
    claimAndSettle(pm);
    EXPECT_EQ(40, Settings::getInt("curXp", -1));
    EXPECT_EQ(0, Settings::getInt("curMapIndex", -1));
    EXPECT_TRUE(pm.continueButton->interactable);
}

// Maps run from 0 to 9. On map 9 there is no next one to earn, so a reward of 50 XP on offer is
// shown as 0 and even a direct AddXp(500) leaves map and XP alone.
TEST_F(Progress, TheLastMapOffersAndUnlocksNothing) {
    Settings::setInt("curMapIndex", 9);
    Settings::setInt("curXp", 5);
    ProgressManager& pm = open(0);
    EXPECT_FALSE(pm.claimButton->interactable);
    EXPECT_FALSE(pm.nextLevelImage->gameObject().activeSelf());
    EXPECT_FALSE(pm.curXpText->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(pm.curRewardBG->gameObject().activeSelf());
    EXPECT_EQ(0, pm.curReward);
    EXPECT_FALSE(pm.AddXp(500));
    EXPECT_EQ(9, pm.curMapIndex);
    EXPECT_EQ(5, pm.curXp);
    EXPECT_TRUE(pm.environments[9]->activeSelf());
    eng.frames(30, kFrame);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(Progress, AStoredMapThisGameDoesNotHaveStartsAtMapZero) {
    // 10 is the first index past the last map, 42 lies far outside and -3 lies below the range.
    for (const int stored : {10, 42, -3}) {
        Settings::deleteAll();
        Settings::setInt("curMapIndex", stored);
        Settings::setInt("curXp", 70);
        warnings.clear();
        ProgressManager& pm = open(0);
        EXPECT_EQ(0, pm.curMapIndex) << stored;
        EXPECT_EQ(0, pm.curXp) << stored;
        EXPECT_EQ(1u, warnings.size()) << stored;
        claimAndSettle(pm);
        // The stored 70 XP went with the unknown map: the claim gives 0 + 50 = 50. Had the 70 been
        // kept, 120 would have unlocked a map.
        EXPECT_EQ(50, Settings::getInt("curXp", -1));
    }
}

TEST_F(Progress, ACorruptOrAbsentStoreStartsAtMapZero) {
    const auto path = std::filesystem::temp_directory_path() / ("football-progress-" + std::to_string(getpid()) + ".json");
    // An empty file, JSON cut off after a valid map index, bytes that are no JSON, and valid JSON
    // whose index is a string. The second must not let the 3 through.
    for (const char* content : {"", "{\"curMapIndex\": 3, \"curXp\": ", "\x01\x02garbage", "{\"curMapIndex\": \"three\"}"}) {
        std::filesystem::remove(path);
        // A backup left by an earlier round could stand in for the damaged file and hide the case
        // under test.
        std::filesystem::remove(path.string() + ".bak");
        { std::ofstream(path) << content; }
        Settings::open(path.string());
        ProgressManager& pm = open(0);
        EXPECT_EQ(0, pm.curMapIndex) << content;
        EXPECT_EQ("0/100 XP", pm.curXpText->text()) << content;
    }
    // Leaves the file store before its files are deleted. The loop then matches by name prefix, so
    // the backup and other files named after the store go too.
    Settings::openInMemory();
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().rfind(path.filename().string(), 0) == 0) std::filesystem::remove(entry.path());
}

TEST_F(Progress, ContinueLeadsToTheMenu) {
    ProgressManager& pm = open(1);
    claimAndSettle(pm);
    const auto* button = pm.continueButton.get();
    ASSERT_TRUE(button->interactable);
    pm.continueButton->click();
    // The scene change is checked after one more frame, not straight after the click.
    eng.frame(kFrame);
    EXPECT_EQ("Menu", SceneManager::activeSceneName());
}

}  // namespace
