// The menu scene's behaviour: the stored best score, the player's name and the start control.
//
// On the first frame the best score is shown; a first launch stores "BestScore" as 0. The name
// field's end of editing stores "PlayerName" exactly as typed, blanks included; a name of only
// blanks becomes "Player 1", in the field and the store. The field opens with the stored name
// as PlayerName.h reads it (cut to the field's 16 characters); ending the edit without changing
// it leaves the stored name as it was.
// StarGame, the start control's action, loads the match scene "2".
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

#include <string>

class MainMenu : public engine::Behaviour {
public:
    static constexpr const char* kDefaultName = "Player 1";

    engine::Ref<engine::UIText> Txt_BestScore;
    engine::Ref<engine::TextInput> Tmp_Name;

    void awake() override;  // wires the name field, fills it with the stored name
    void start() override;  // shows the best score

    void StarGame();
    void OnNameFieldDeselect(const std::string& s);

private:
    std::string openedWith_;  // the field's text as it was filled from the store, or last stored
};
