/*
 * Runs the menu: awake fills the name field from the store and wires its end of editing, and start
 * shows the best score.
 */
#include "match/MainMenu.h"

#include "engine/Engine.h"
#include "engine/Settings.h"
#include "match/PlayerName.h"

#include <string>

void MainMenu::awake() {
    if (!Tmp_Name) return;
    // The callback tests this reference first, so an edit that ends after the menu is gone does
    // nothing.
    engine::Ref<MainMenu> self(this);
    Tmp_Name->onEndEdit = [self](const std::string& s) {
        if (self) self->OnNameFieldDeselect(s);
    };
    openedWith_ = PlayerName::stored();
    Tmp_Name->text = openedWith_;
}

// Writing the 0 once means the key exists from then on.
void MainMenu::start() {
    if (!engine::Settings::hasKey("BestScore")) engine::Settings::setInt("BestScore", 0);
    Txt_BestScore->setText(std::to_string(engine::Settings::getInt("BestScore", 0)));
}

void MainMenu::OnNameFieldDeselect(const std::string& s) {
    // A stored name the field had to cut or mend stays whole until the player changes it.
    if (s == openedWith_ && !engine::Utf8::blank(s)) return;
    std::string name = s;
    if (engine::Utf8::blank(name)) {
        name = kDefaultName;
        Tmp_Name->text = name;
        Tmp_Name->caretToEnd();
    }
    engine::Settings::setString(PlayerName::kKey, name);
    openedWith_ = name;
}

void MainMenu::StarGame() { engine::SceneManager::loadScene("2"); }
