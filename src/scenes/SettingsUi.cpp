/*
 * Builds the settings controls of a canvas and wires them to one SettingsPanel component. The
 * component is created first, because the builders bind its methods to their buttons and store the
 * switch rows' text and image in it. The gear opens the settings card, and RESET PROGRESS there
 * calls AskReset, while ConfirmReset hangs only on the second card's RESET button. Both cards are
 * built once and start inactive.
 */
#include "scenes/SettingsUi.h"

#include "match/SettingsPanel.h"
#include "scenes/Pictures.h"
#include "scenes/SceneKit.h"
#include "scenes/UiKit.h"

#include <functional>

namespace scenes {
namespace {

using namespace ui;

const Color kCard = Color(0.06f, 0.1f, 0.22f, 1);
const Color kGold = Color::hex(0xffe066);
const Color kRed = Color::hex(0xd64545);
const Color kGrey = Color::hex(0x6b7280);
const Color kGreen = Color::hex(0x2fbf4f);

using Action = void (SettingsPanel::*)();

void onClick(engine::Button& b, SettingsPanel& panel, Action action) {
    // The handler keeps an engine::Ref instead of the plain reference, and tests it on each click,
    // so a button that outlives the panel does nothing.
    b.onClick = [p = engine::Ref<SettingsPanel>(&panel), action] {
        if (p) (p.get()->*action)();
    };
}

// A full-screen shade that takes every press meant for what lies under it, and a card on it.
engine::GameObject& modalCard(engine::GameObject& canvas, const std::string& name, const Vec2& size) {
    // Order matters: the card comes last so that it lies over the shade and the full-screen
    // button. That button gets no handler here. Callers look the card up as "Card", so the name
    // must stay.
    engine::GameObject& root = panel(canvas, name);
    stretch(*uiObject(root, "Blocker").addComponent<engine::Button>());
    stretch(*uiObject(root, "Shade").addComponent<engine::UIImage>()).color = Color(0, 0, 0, 0.6f);
    image(root, "Card", kCentre, Vec2(0, 0), size, kCard, 60);
    root.setActive(false);
    return root;
}

// A row of a card: its label on the left and a switch control on the right.
SettingsPanel::Switch switchRow(engine::GameObject& card, const std::string& name, const std::string& label, float y,
                                SettingsPanel& panel, Action toggle) {
    // With x as each box's centre, the label spans -410 to 110 and the switch 150 to 390: a gap of
    // 40, inside a card reaching 450 each way.
    text(card, name + "Label", kCentre, Vec2(-150, y), Vec2(520, 110), label, 56, Color::white(), engine::TextAlign::Left);
    engine::Button& b = button(card, name + "Toggle", kCentre, Vec2(270, y), Vec2(240, 110), kGreen, "ON", 56);
    onClick(b, panel, toggle);
    engine::Transform& t = b.gameObject().transform();
    // These are the button's own children, not the row's label. Both lookups are dereferenced
    // unchecked, so the names must match those that button() gives.
    return {t.find("Label")->gameObject().getComponent<engine::UIText>(),
            t.find("Bg")->gameObject().getComponent<engine::UIImage>()};
}

void buildGear(engine::GameObject& canvas, SettingsPanel& panel) {
    engine::GameObject& o = uiObject(canvas, "SettingsButton");
    onClick(place(*o.addComponent<engine::Button>(), kTopRight, Vec2(-100, -100), Vec2(140, 140)), panel,
            &SettingsPanel::Open);
    stretch(*uiObject(o, "Gear").addComponent<engine::UIImage>()).sprite = pictures::gear("Gear", 140);
}

engine::GameObject& buildSettingsPanel(engine::GameObject& canvas, SettingsPanel& s) {
    engine::GameObject& root = modalCard(canvas, "SettingsPanel", Vec2(900, 1080));
    engine::GameObject& card = root.transform().find("Card")->gameObject();
    text(card, "SettingsTitle", kTop, Vec2(0, -90), Vec2(800, 110), "SETTINGS", 84, kGold);
    // Rows sit 150 apart and are 110 high, leaving 40 between them.
    s.Sound = switchRow(card, "Sound", "SOUND", 280, s, &SettingsPanel::ToggleSound);
    s.Music = switchRow(card, "Music", "MUSIC", 130, s, &SettingsPanel::ToggleMusic);
    s.Vibration = switchRow(card, "Vibration", "VIBRATION", -20, s, &SettingsPanel::ToggleVibration);
    onClick(button(card, "ResetButton", kCentre, Vec2(0, -210), Vec2(700, 130), kRed, "RESET PROGRESS", 56), s,
            &SettingsPanel::AskReset);
    onClick(button(card, "CloseButton", kCentre, Vec2(0, -390), Vec2(700, 130), kGreen, "DONE", 64), s,
            &SettingsPanel::Close);
    return root;
}

engine::GameObject& buildConfirmPanel(engine::GameObject& canvas, SettingsPanel& s) {
    engine::GameObject& root = modalCard(canvas, "ResetConfirmPanel", Vec2(900, 960));
    engine::GameObject& card = root.transform().find("Card")->gameObject();
    text(card, "ResetTitle", kTop, Vec2(0, -90), Vec2(800, 110), "RESET PROGRESS?", 72, kGold);
    text(card, "Body", kCentre, Vec2(0, 150), Vec2(780, 220),
         "Levels, XP, maps and the best score go back to a first launch. Your name stays unless you clear it.", 44)
        .wrap = true;
    s.ClearName = switchRow(card, "ClearName", "CLEAR NAME", -40, s, &SettingsPanel::ToggleClearName);
    // Centres at -200 and 200 with a width of 360 put the inner edges at -20 and 20, so the
    // buttons stay 40 apart.
    onClick(button(card, "CancelResetButton", kCentre, Vec2(-200, -250), Vec2(360, 130), kGrey, "CANCEL", 56), s,
            &SettingsPanel::CancelReset);
    onClick(button(card, "ConfirmResetButton", kCentre, Vec2(200, -250), Vec2(360, 130), kRed, "RESET", 56), s,
            &SettingsPanel::ConfirmReset);
    return root;
}

}  // namespace

SettingsPanel& buildSettingsUi(engine::Scene& scene, engine::GameObject& canvas) {
    auto& s = *makeObject(scene, "Settings", nullptr).addComponent<SettingsPanel>();
    buildGear(canvas, s);
    s.Panel = &buildSettingsPanel(canvas, s);
    // Built after the settings card, so it is drawn over it.
    s.ConfirmPanel = &buildConfirmPanel(canvas, s);
    return s;
}

}  // namespace scenes
