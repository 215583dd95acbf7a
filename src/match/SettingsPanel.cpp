/*
 * Handles the presses on the settings panel. Each toggle writes the inverted option through
 * PlayerOptions, then all four switches are redrawn from their current values, so the labels are
 * output only. The clear-name choice stays in clearName_ until ConfirmReset passes it on.
 */
#include "match/SettingsPanel.h"

#include "engine/Engine.h"
#include "match/PlayerOptions.h"
#include "match/ProgressReset.h"

namespace {

const engine::Color kOn = engine::Color::hex(0x2fbf4f);
const engine::Color kOff = engine::Color::hex(0x6b7280);

void setActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void SettingsPanel::Open() {
    ShowSwitches();
    setActive(Panel, true);
}

void SettingsPanel::Close() {
    // The confirmation has its own active flag, so without this line it would stay switched on
    // after the panel closes.
    setActive(ConfirmPanel, false);
    setActive(Panel, false);
}

void SettingsPanel::ToggleSound() {
    PlayerOptions::setSoundOn(!PlayerOptions::soundOn());
    ShowSwitches();
}

void SettingsPanel::ToggleMusic() {
    PlayerOptions::setMusicOn(!PlayerOptions::musicOn());
    ShowSwitches();
}

void SettingsPanel::ToggleVibration() {
    PlayerOptions::setVibrationOn(!PlayerOptions::vibrationOn());
    ShowSwitches();
}

void SettingsPanel::AskReset() {
    // Cleared before the redraw, so the switch already reads OFF when the confirmation appears.
    clearName_ = false;
    ShowSwitches();
    setActive(ConfirmPanel, true);
}

void SettingsPanel::ToggleClearName() {
    clearName_ = !clearName_;
    ShowSwitches();
}

void SettingsPanel::CancelReset() { setActive(ConfirmPanel, false); }

void SettingsPanel::ConfirmReset() {
    // The reset comes before the scene load, so the reloaded scene starts from the reset values.
    ProgressReset::Reset(clearName_);
    Close();
    engine::SceneManager::loadScene(engine::SceneManager::activeSceneName());
}

void SettingsPanel::ShowSwitches() {
    Show(Sound, PlayerOptions::soundOn());
    Show(Music, PlayerOptions::musicOn());
    Show(Vibration, PlayerOptions::vibrationOn());
    Show(ClearName, clearName_);
}

void SettingsPanel::Show(const Switch& s, bool on) {
    if (s.label) s.label->setText(on ? "ON" : "OFF");
    if (s.pill) s.pill->color = on ? kOn : kOff;
}
