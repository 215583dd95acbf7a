// The menu's settings panel: the gear opens it, each switch is stored and shown, the panel
// covers the menu, and "Reset progress" clears what it says (its backup too) or, cancelled,
// nothing at all. The switches' reading of older and odder settings files.
#include "app/ScratchFolder.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "match/MainMenu.h"
#include "match/PlayerOptions.h"
#include "match/ProgressReset.h"
#include "match/SettingsPanel.h"
#include "scenes/Scenes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using Json = nlohmann::json;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Panel : ::testing::Test {
    Engine eng;
    void SetUp() override {
        Settings::openInMemory();
        registerScenes();
    }
    void TearDown() override {
        Settings::openInMemory();
        PlayerOptions::apply();  // the process's sound switch back on
    }
    void openMenu() {
        ASSERT_TRUE(eng.loadSceneNow("Menu"));
        eng.frame(kFrame);
    }
    SettingsPanel& panel() { return *eng.scene().liveComponents<SettingsPanel>().at(0); }
    // Presses the live control named `name` where a finger would: at its centre, or `up` of
    // its height above its bottom edge.
    bool press(const std::string& name, float up = 0.5f) {
        for (const UI::Placed& p : UI::layout(eng.scene(), static_cast<float>(Screen::width()),
                                              static_cast<float>(Screen::height())))
            if (p.element->gameObject().name == name) {
                UI::dispatchClick(eng.scene(), Vec2(p.rect.x + p.rect.w * 0.5f, p.rect.y + p.rect.h * up));
                eng.frame(kFrame);
                return true;
            }
        ADD_FAILURE() << "no live control " << name;
        return false;
    }
    bool showing(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
};

TEST_F(Panel, TheGearOpensThePanelAndEachSwitchIsStoredAndShownAsPressed) {
    struct Case {
        const char* control;
        const char* key;
        bool (*on)();
        SettingsPanel::Switch SettingsPanel::*shown;
    };
    const Case cases[] = {
        {"SoundToggle", PlayerOptions::kSoundKey, PlayerOptions::soundOn, &SettingsPanel::Sound},
        {"MusicToggle", PlayerOptions::kMusicKey, PlayerOptions::musicOn, &SettingsPanel::Music},
        {"VibrationToggle", PlayerOptions::kVibrationKey, PlayerOptions::vibrationOn, &SettingsPanel::Vibration},
    };
    openMenu();
    EXPECT_FALSE(showing(panel().Panel)) << "closed until the gear is pressed";
    ASSERT_TRUE(press("SettingsButton"));
    ASSERT_TRUE(showing(panel().Panel));
    for (const Case& c : cases) {
        EXPECT_FALSE(Settings::hasKey(c.key)) << "a first launch stores no switch";
        EXPECT_EQ("ON", (panel().*c.shown).label->text()) << c.control;
        ASSERT_TRUE(press(c.control));
        EXPECT_EQ(0, Settings::getInt(c.key, -1)) << c.control;
        EXPECT_FALSE(c.on());
        EXPECT_EQ("OFF", (panel().*c.shown).label->text()) << c.control;
    }
    EXPECT_FALSE(AudioSource::soundOn()) << "the engine hears the sound switch at once";
    // A later launch shows what was stored.
    openMenu();
    ASSERT_TRUE(press("SettingsButton"));
    for (const Case& c : cases) EXPECT_EQ("OFF", (panel().*c.shown).label->text()) << c.control;
    for (const Case& c : cases) {
        ASSERT_TRUE(press(c.control));
        EXPECT_EQ(1, Settings::getInt(c.key, -1)) << c.control;
        EXPECT_EQ("ON", (panel().*c.shown).label->text()) << c.control;
    }
    EXPECT_TRUE(AudioSource::soundOn());
    ASSERT_TRUE(press("CloseButton"));
    EXPECT_FALSE(showing(panel().Panel));
}

TEST_F(Panel, AnOpenPanelCoversTheMenuUnderIt) {
    openMenu();
    ASSERT_TRUE(press("SettingsButton"));
    MainMenu& menu = *eng.scene().liveComponents<MainMenu>().at(0);
    ASSERT_TRUE(press("StartButton", 0.15f));  // PLAY's lower edge, under the card and no control of it
    ASSERT_TRUE(press("Tmp_Name"));
    eng.frames(2, kFrame);
    EXPECT_EQ("Menu", SceneManager::activeSceneName());
    EXPECT_FALSE(menu.Tmp_Name->focused);
    ASSERT_TRUE(showing(panel().Panel));
    ASSERT_TRUE(press("ResetButton"));
    ASSERT_TRUE(press("StartButton"));  // under the confirmation too
    eng.frames(2, kFrame);
    EXPECT_EQ("Menu", SceneManager::activeSceneName());
}

// Reads a settings file the game wrote.
Json stored(const std::filesystem::path& path) {
    const Json doc = Json::parse(readFile(path), nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << path;
    return doc;
}

const char* const kPlayed = R"({"TotalLevel": 7, "CurrentLevel": 7, "BestScore": 21, "curXp": 40,
  "curMapIndex": 3, "PlayerName": "Ann", "SoundOn": 0, "FromANewerVersion": [1, {"a": 2}]})";
const char* const kPlayedBefore = R"({"TotalLevel": 6, "CurrentLevel": 6, "BestScore": 20, "curXp": 10,
  "curMapIndex": 3, "PlayerName": "Ann"})";

// A store some matches into the game, with the backup one save older, opened as the game's.
struct PlayedFiles {
    ScratchFolder scratch;
    std::filesystem::path file = scratch.dir / "settings.json", backup = scratch.dir / "settings.json.bak";
    PlayedFiles() {
        writeFile(file, kPlayed);
        writeFile(backup, kPlayedBefore);
        EXPECT_EQ("", Settings::open(file.string()));
    }
};

TEST_F(Panel, ResetStartsTheProgressOverWithItsBackupAndKeepsTheRest) {
    for (const bool clearName : {false, true}) {
        const PlayedFiles played;
        const auto& [scratch, file, backup] = played;
        openMenu();
        ASSERT_EQ("21", eng.scene().liveComponents<MainMenu>().at(0)->Txt_BestScore->text());
        ASSERT_TRUE(press("SettingsButton"));
        ASSERT_TRUE(press("ResetButton"));
        ASSERT_TRUE(showing(panel().ConfirmPanel));
        EXPECT_EQ("OFF", panel().ClearName.label->text()) << "the name stays unless asked";
        if (clearName) {
            ASSERT_TRUE(press("ClearNameToggle"));
        }
        ASSERT_TRUE(press("ConfirmResetButton"));
        // Both files as the reset left them, before the menu loaded again writes anything.
        for (const auto& path : {file, backup}) {
            const Json doc = stored(path);
            for (const char* key : ProgressReset::kProgressKeys)
                EXPECT_EQ(0, doc.value(key, 0)) << key << " in " << path << " clear: " << clearName;
            EXPECT_EQ(!clearName, doc.contains("PlayerName")) << path;
            EXPECT_EQ(0, doc.value("SoundOn", -1)) << "the switches are no progress";
            EXPECT_EQ(Json::parse(R"([1, {"a": 2}])"), doc["FromANewerVersion"]) << path;
        }
        eng.frame(kFrame);
        const MainMenu& menu = *eng.scene().liveComponents<MainMenu>().at(0);
        EXPECT_EQ("0", menu.Txt_BestScore->text());
        EXPECT_EQ(clearName ? "" : "Ann", menu.Tmp_Name->text);
        EXPECT_FALSE(showing(panel().Panel));
        // Nothing of the old progress comes back, whichever copy a later launch reads.
        for (const bool mainLost : {false, true}) {
            if (mainLost) std::filesystem::remove(file);
            ASSERT_EQ("", Settings::open(file.string()));
            for (const char* key : ProgressReset::kProgressKeys)
                EXPECT_EQ(0, Settings::getInt(key, 0)) << key << (mainLost ? " from the backup" : "");
        }
        Settings::openInMemory();
    }
}

TEST_F(Panel, ACancelledResetChangesNothing) {
    const PlayedFiles played;
    const auto& [scratch, file, backup] = played;
    openMenu();
    const std::string fileBefore = readFile(file), backupBefore = readFile(backup);
    ASSERT_TRUE(press("SettingsButton"));
    ASSERT_TRUE(press("ResetButton"));
    ASSERT_TRUE(press("ClearNameToggle"));
    ASSERT_TRUE(press("CancelResetButton"));
    eng.frames(2, kFrame);
    EXPECT_FALSE(showing(panel().ConfirmPanel));
    EXPECT_TRUE(showing(panel().Panel)) << "back on the settings";
    EXPECT_EQ(fileBefore, readFile(file));
    EXPECT_EQ(backupBefore, readFile(backup));
    EXPECT_EQ(7, Settings::getInt("TotalLevel", -1));
    EXPECT_EQ("Ann", Settings::getString("PlayerName", ""));
    // The next confirmation asks afresh: the name toggle pressed before the cancel is off again.
    ASSERT_TRUE(press("ResetButton"));
    EXPECT_FALSE(panel().clearName());
    Settings::openInMemory();
}

TEST(PlayerOptions, ASwitchIsOnUnlessTheStoreSaysZero) {
    struct Case {
        const char* file;
        bool on;
    };
    const Case cases[] = {
        {R"({})", true},                       // a file from before the switches
        {R"({"SoundOn": 0})", false},
        {R"({"SoundOn": 1})", true},
        {R"({"SoundOn": 0.0})", false},        // a whole float reads as the int
        {R"({"SoundOn": "off"})", true},       // not a number: the default, with a warning
        {R"({"SoundOn": [0]})", true},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        const auto file = scratch.dir / "settings.json";
        writeFile(file, c.file);
        ASSERT_EQ("", Settings::open(file.string()));
        EXPECT_EQ(c.on, PlayerOptions::soundOn()) << c.file;
        PlayerOptions::apply();
        EXPECT_EQ(c.on, AudioSource::soundOn()) << c.file;
    }
    Settings::openInMemory();
    PlayerOptions::apply();
    EXPECT_TRUE(AudioSource::soundOn());
}

}  // namespace
