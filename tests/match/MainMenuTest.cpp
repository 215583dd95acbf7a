// The menu scene: the best score on first and later launches, the name field and what it
// stores, the start control, and the name the match then shows.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/UI.h"
#include "match/MainMenu.h"
#include "match/ScoreManager.h"
#include "scenes/Scenes.h"
#include "shot/Player.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace engine;

namespace {

// Drives the menu scene as a player would: a test fills the settings store, loads the scene,
// clicks controls found by object name in the laid-out UI, steps frames, and compares the widgets
// with the store. That store is the state everything shares, so it has to hold its values before
// the scene loads. Loading the menu again stands for a later launch. Two tests go on into scene
// "2" to see which name the match shows.
constexpr float kFrame = 1.0f / 60.0f;

// Goes through the layout for the current screen size and takes the first element whose object has
// this name, so names must be unique among the placed controls. A rect at x 100 with width 40
// gives x 120. An empty result means that no such control is laid out; callers that dereference at
// once count on it being there.
std::optional<Vec2> centreOf(Scene& scene, const std::string& name) {
    for (const UI::Placed& p : UI::layout(scene, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())))
        if (p.element->gameObject().name == name) return Vec2(p.rect.x + p.rect.w * 0.5f, p.rect.y + p.rect.h * 0.5f);
    return std::nullopt;
}

struct Menu : ::testing::Test {
    Engine eng;
    void SetUp() override {
        // A store in memory keeps the tests off the disk and lets each one begin as a first
        // launch.
        Settings::openInMemory();
        registerScenes();
    }
    // Loads the scene afresh on every call and runs one frame before handing the menu out. The
    // reference belongs to the scene just loaded, so take a new one after each call.
    MainMenu& open() {
        EXPECT_TRUE(eng.loadSceneNow("Menu"));
        eng.frame(kFrame);
        return *eng.scene().liveComponents<MainMenu>().at(0);
    }
    // Focuses the field with a click, types, and ends the edit with a click on empty space.
    void type(MainMenu& menu, const std::string& typed) {
        const auto field = centreOf(eng.scene(), "Tmp_Name");
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(field);
        UI::dispatchClick(eng.scene(), *field);
        ASSERT_TRUE(menu.Tmp_Name->focused);
        while (!menu.Tmp_Name->text.empty()) menu.Tmp_Name->backspace();
        menu.Tmp_Name->insert(typed);
        UI::dispatchClick(eng.scene(), Vec2(5, 5));
        // Callers read the store straight after this returns, with no frame in between, so the
        // click that ends the edit must itself store the name.
        ASSERT_FALSE(menu.Tmp_Name->focused);
    }
};

TEST_F(Menu, AFirstLaunchStoresABestScoreOfZeroAndALaterOneShowsTheStoredOne) {
    MainMenu& first = open();
    EXPECT_EQ("0", first.Txt_BestScore->text());
    ASSERT_TRUE(Settings::hasKey("BestScore"));
    // The fallback of -1 tells a stored zero from a missing key.
    EXPECT_EQ(0, Settings::getInt("BestScore", -1));
    Settings::setInt("BestScore", 27);
    EXPECT_EQ("27", open().Txt_BestScore->text());
}

TEST_F(Menu, ABlankNameBecomesPlayerOneAndAnyOtherIsStoredAsTyped) {
    struct Case {
        std::string typed, stored;
    };
    // The cases share one store, so each menu opens with the name the case before it left, and
    // typing first has to clear that. Literals such as "\x80" "Ann" are split because a hex escape
    // takes in every hex digit that follows, and A is one.
    const std::vector<Case> cases = {
        {"", "Player 1"},
        {"    ", "Player 1"},
        {" \xe3\x80\x80\xc2\xa0", "Player 1"},  // ideographic and no-break spaces are blanks too
        {"\xe3\x80\x80" "Ann", "\xe3\x80\x80" "Ann"},
        {"  Ann  ", "  Ann  "},
        {"Zo\xc3\xab \"Ace\" \\o/", "Zo\xc3\xab \"Ace\" \\o/"},
        {"\xf0\x9f\x9a\x80\xe2\x9a\xbd", "\xf0\x9f\x9a\x80\xe2\x9a\xbd"},  // emoji
        {"Ann\nBo", "AnnBo"},  // the field refuses line breaks
    };
    for (const Case& c : cases) {
        MainMenu& menu = open();
        type(menu, c.typed);
        EXPECT_EQ(c.stored, Settings::getString("PlayerName", "<none>")) << c.typed;
        EXPECT_EQ(c.stored, menu.Tmp_Name->text) << c.typed;
    }
}

TEST_F(Menu, NamesSurviveTheSettingsFileExactly) {
    const auto path = std::filesystem::temp_directory_path() / ("football-menu-" + std::to_string(getpid()) + ".json");
    // Quotes, braces and backslashes are characters that JSON treats specially. "a\\nb" holds a
    // backslash and the letter n, not a line break, so the field keeps all four characters.
    const std::vector<std::string> names = {"\"}{\"\\", "Zo\xc3\xab", "\xf0\x9f\x9a\x80 rocket", "a\\nb", "'; DROP"};
    for (const std::string& name : names) {
        std::filesystem::remove(path);
        Settings::open(path.string());
        type(open(), name);
        eng.frame(kFrame);  // saved by the end of the frame
        std::ifstream in(path);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // With exceptions off, a broken file gives a discarded value, which the next line can
        // report together with the name.
        const auto doc = nlohmann::json::parse(bytes.str(), nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << "a broken settings file for " << name;
        EXPECT_EQ(name, doc.value("PlayerName", std::string("<none>")));
        // Opening the path again makes the menu take the name from the file.
        Settings::open(path.string());
        EXPECT_EQ(name, open().Tmp_Name->text) << "the field opens with the stored name";
    }
    // The store leaves the file before it is deleted, so that a later save does not bring it back.
    Settings::openInMemory();
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".bak");
}

// Joins whole byte sequences, so 17 copies of a three-byte character make 51 bytes but still 17
// characters. A count of zero or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A stored name is read the way the field takes typing: cut to its 16 characters, with what is
// no text dropped. The menu and the match show that; the file keeps the name whole until the
// player types another, even when the field is opened and left unchanged.
TEST_F(Menu, StoredNamesAreCutToTheFieldAndKeptWholeInTheFile) {
    struct Case {
        const char* name;
        std::string stored, shown;
    };
    const std::string sixteen = "Sixteen chars ok";
    // The limit counts characters, not bytes: 16 of the three-byte emoji stay, which is 48 bytes.
    // Bytes that form no valid UTF-8 vanish one by one without ending the name, so "J\xf6rg
    // \xff\xfe" keeps its r, g and space.
    const std::vector<Case> cases = {
        {"17 characters", sixteen + "!", sixteen},
        {"1,000 characters", std::string(1000, 'w'), std::string(16, 'w')},
        {"1,000,000 characters", std::string(1000000, 'm'), std::string(16, 'm')},
        {"17 emoji", repeat("\xe2\x9a\xbd", 17), repeat("\xe2\x9a\xbd", 16)},
        {"invalid bytes", "J\xf6rg \xff\xfe", "Jrg "},
        {"lone surrogate", "Ann\xed\xa0\x80", "Ann"},
        {"overlong", "\xc0\xaf" "Bo", "Bo"},
        {"line break and tab", "Ann\nBo\tCy", "AnnBoCy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::deleteAll();
        Settings::setString("PlayerName", c.stored);
        MainMenu& menu = open();
        EXPECT_EQ(c.shown, menu.Tmp_Name->text);
        // Focus and blur without typing: ending an edit must not write back the shortened text.
        UI::dispatchClick(eng.scene(), *centreOf(eng.scene(), "Tmp_Name"));
        ASSERT_TRUE(menu.Tmp_Name->focused);
        UI::dispatchClick(eng.scene(), Vec2(5, 5));
        EXPECT_EQ(c.stored, Settings::getString("PlayerName")) << "an unchanged field rewrote the stored name";

        UI::dispatchClick(eng.scene(), *centreOf(eng.scene(), "StartButton"));
        eng.frames(2, kFrame);
        ASSERT_EQ("2", SceneManager::activeSceneName());
        EXPECT_EQ(c.shown, ScoreManager::_instance->PlayerNames.at(0)->text());
    }
    type(open(), "Ann");
    EXPECT_EQ("Ann", Settings::getString("PlayerName")) << "a typed name replaces the stored one";
}

// Leaving the menu while typing keeps the name, as a phone's field does when its screen goes.
TEST_F(Menu, ANameBeingTypedIsStoredWhenTheMenuIsLeft) {
    // The store starts empty and so does the field, which is why the stored name is exactly what
    // gets inserted. No click ends the edit here; leaving the scene has to do it.
    MainMenu& menu = open();
    UI::dispatchClick(eng.scene(), *centreOf(eng.scene(), "Tmp_Name"));
    menu.Tmp_Name->insert("Zo\xc3\xab");
    SceneManager::loadScene("2");
    eng.frame(kFrame);
    ASSERT_EQ("2", SceneManager::activeSceneName());
    EXPECT_EQ("Zo\xc3\xab", Settings::getString("PlayerName", "<none>"));
}

TEST_F(Menu, PlayStartsAMatchThatShowsTheStoredName) {
    struct Case {
        std::optional<std::string> stored;
        std::string label;
    };
    // The name field is never clicked, so the missing name stays missing and the match falls back
    // to "You", not to the "Player 1" that a blank edit stores.
    for (const Case& c : {Case{std::nullopt, "You"}, Case{"Zo\xc3\xab", "Zo\xc3\xab"}}) {
        Settings::deleteAll();
        if (c.stored) Settings::setString("PlayerName", *c.stored);
        open();
        const auto play = centreOf(eng.scene(), "StartButton");
        ASSERT_TRUE(play);
        ASSERT_TRUE(UI::dispatchClick(eng.scene(), *play));
        eng.frames(2, kFrame);
        ASSERT_EQ("2", SceneManager::activeSceneName());
        // Fetched anew in each round, once the match scene is active, because every round loads
        // another match.
        ScoreManager* sm = ScoreManager::_instance.get();
        ASSERT_TRUE(sm);
        EXPECT_EQ(c.label, sm->_player->getComponent<Player>()->_PlayerName);
        EXPECT_EQ(c.label, sm->PlayerNames.at(0)->text());
        EXPECT_EQ(c.label, sm->Txt_Names.at(0)->text());
    }
}

}  // namespace
