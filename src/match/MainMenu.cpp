/*
 * Links the menu's name field and best score to the stored settings and starts the match.
 */
#include "match/MainMenu.h"

#include "engine/Engine.h"
#include "engine/Settings.h"

#include <string>

void MainMenu::awake() {
    if (!Tmp_Name) return;
    // The callback holds a reference it can test, so an edit that ends after the menu is gone does
    // nothing.
    engine::Ref<MainMenu> self(this);
    Tmp_Name->onEndEdit = [self](const std::string& s) {
        if (self) self->OnNameFieldDeselect(s);
    };
    Tmp_Name->text = engine::Settings::getString("PlayerName", "");
}

void MainMenu::start() {
    if (!engine::Settings::hasKey("BestScore")) engine::Settings::setInt("BestScore", 0);
    Txt_BestScore->setText(std::to_string(engine::Settings::getInt("BestScore", 0)));
}

void MainMenu::OnNameFieldDeselect(const std::string& s) {
    std::string name = s;
    if (engine::Utf8::blank(name)) {
        name = kDefaultName;
        // The default goes back into the field too, so what is shown matches what is stored.
        Tmp_Name->text = name;
        Tmp_Name->caretToEnd();
    }
    engine::Settings::setString("PlayerName", name);
}

void MainMenu::StarGame() { engine::SceneManager::loadScene("2"); }
