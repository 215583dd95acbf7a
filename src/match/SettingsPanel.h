// The menu's settings panel, opened by the gear control: the player's sound, music and
// vibration switches (PlayerOptions) and "Reset progress" behind a confirmation.
//
// Every switch is stored the moment it is pressed and shown as ON or OFF. RESET PROGRESS opens
// the confirmation, which offers to clear the name too (off each time it opens); CANCEL closes
// it and changes nothing; RESET starts the progress over (ProgressReset) and loads the menu
// again, so the screen shows a first launch's best score and stadium. The scene builds both
// panels inactive; open, each covers the menu, so nothing under it can be pressed.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI.h"

class SettingsPanel : public engine::Behaviour {
public:
    // A switch control's label ("ON"/"OFF") and its pill, coloured by the state.
    struct Switch {
        engine::Ref<engine::UIText> label;
        engine::Ref<engine::UIImage> pill;
    };

    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::GameObject> ConfirmPanel;
    Switch Sound, Music, Vibration, ClearName;

    void Open();  // shows the switches as stored
    void Close();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void AskReset();
    void ToggleClearName();
    void CancelReset();
    void ConfirmReset();

    bool clearName() const { return clearName_; }

private:
    void ShowSwitches();
    static void Show(const Switch& s, bool on);
    bool clearName_ = false;
};
