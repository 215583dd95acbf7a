/*
 * Builds the menu in one pass inside scene.build: first the stadium backdrop, then the MainMenu
 * object, then the canvas with its texts and controls, and last the two device service objects.
 * Two of the small builders return the element they made, and buildMenuUi stores these in
 * MainMenu's fields, so the menu object has to exist before its canvas is built. Control comes
 * back through the PLAY button, whose handler calls StarGame on that same object.
 */
#include "scenes/MenuScene.h"

#include "device/AnalyticsStarter.h"
#include "device/Facbook_Plugin.h"
#include "engine/Settings.h"
#include "match/MainMenu.h"
#include "match/PlayerName.h"
#include "scenes/Backdrop.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsUi.h"
#include "scenes/UiKit.h"

namespace scenes {
namespace {

using namespace ui;

const Color kInk = Color::hex(0x1b2a4a);
const Color kGold = Color::hex(0xffe066);

void buildTitle(engine::GameObject& canvas) {
    text(canvas, "Title", kTop, Vec2(0, -300), Vec2(1060, 170), "SWIPE SHOT", 128, Color::white());
    text(canvas, "Subtitle", kTop, Vec2(0, -450), Vec2(1000, 100), "FOOTBALL", 84, kGold);
}

// Returns the number's text rather than the card, because buildMenuUi hands it to MainMenu as the
// score display. It reads "0" until another value is written to it.
engine::UIText& buildBestScore(engine::GameObject& canvas) {
    auto& card = image(canvas, "BestScoreCard", kCentre, Vec2(0, 230), Vec2(560, 250), Color(0.04f, 0.08f, 0.18f, 0.6f), 48);
    text(card.gameObject(), "Label", kTop, Vec2(0, -55), Vec2(560, 70), "BEST SCORE", 48, kGold);
    return text(card.gameObject(), "Txt_BestScore", kBottom, Vec2(0, 85), Vec2(560, 140), "0", 120);
}

engine::TextInput& buildNameField(engine::GameObject& canvas) {
    text(canvas, "NameLabel", kCentre, Vec2(0, 10), Vec2(760, 70), "YOUR NAME", 48, Color::white());
    auto& box = image(canvas, "NameBox", kCentre, Vec2(0, -100), Vec2(780, 140), Color(1, 1, 1, 0.95f), 70);
    auto& field = place(*uiObject(box.gameObject(), "Tmp_Name").addComponent<engine::TextInput>(), kCentre, Vec2(0, 0),
                        Vec2(700, 120));
    field.placeholder = "Enter your name";
    // The limit is taken from PlayerName instead of being repeated here, so a change there reaches
    // this field too.
    field.characterLimit = PlayerName::kMaxCharacters;
    return field;
}

void buildMenuUi(engine::Scene& scene, MainMenu& menu) {
    engine::GameObject& c = canvas(scene);
    // A soft shade keeps the texts readable over any of the stadiums.
    stretch(*uiObject(c, "Shade").addComponent<engine::UIImage>()).color = Color(0.02f, 0.05f, 0.12f, 0.35f);
    buildTitle(c);
    menu.Txt_BestScore = &buildBestScore(c);
    menu.Tmp_Name = &buildNameField(c);
    engine::Button& start = button(c, "StartButton", kCentre, Vec2(0, -420), Vec2(640, 180), Color::hex(0x2fbf4f),
                                   "PLAY", 96);
    // The handler captures a Ref and tests it at the moment of the press, so a press without a
    // live menu does nothing.
    start.onClick = [m = engine::Ref<MainMenu>(&menu)] {
        if (m) m->StarGame();
    };
    text(c, "Hint", kBottom, Vec2(0, 160), Vec2(1000, 80), "Draw your shot with a finger. First to 30 wins!", 40,
         Color(1, 1, 1, 0.85f));
    buildSettingsUi(scene, c);
}

void addDeviceServices(engine::Scene& scene) {
    makeObject(scene, "Facbook_Plugin", nullptr).addComponent<Facbook_Plugin>();
    makeObject(scene, "AnalyticsStarter", nullptr).addComponent<AnalyticsStarter>();
}

}  // namespace

void buildMenuScene(engine::Scene& scene) {
    scene.build([&] {
        engine::Transform& levels = buildStadiumBackdrop(scene);
        // The stored level number is passed on as it is and picks the environment shown behind the
        // menu.
        showEnvironment(levels, engine::Settings::getCount("CurrentLevel"));
        auto* menu = makeObject(scene, "MainMenu", nullptr).addComponent<MainMenu>();
        buildMenuUi(scene, *menu);
        addDeviceServices(scene);
    });
}

}  // namespace scenes
