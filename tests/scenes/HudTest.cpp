// The game scene's UI: the panels the match switches, and the two restart controls, clicked
// where they are drawn on the screen.
#include "GameSceneFixture.h"

#include "engine/Time.h"
#include "engine/UI.h"

using namespace engine;
using scenes::testing::GameSceneFixture;
using scenes::testing::kFrame;

namespace {

using Hud = GameSceneFixture;

// The screen centre of the live button whose object has this name.
std::optional<Vec2> buttonCentre(Scene& scene, const std::string& name) {
    for (const UI::Placed& p : UI::layout(scene, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())))
        if (dynamic_cast<Button*>(p.element) && p.element->gameObject().name == name)
            return Vec2(p.rect.x + p.rect.w * 0.5f, p.rect.y + p.rect.h * 0.5f);
    return std::nullopt;
}

TEST_F(Hud, OnlyTheCountdownShowsAtTheStartAndThePlayPanelAfterIt) {
    eng.frame(kFrame);
    const auto& panels = GameManager::_instance->Panels;
    EXPECT_TRUE(panels[0]->activeSelf());
    EXPECT_FALSE(panels[1]->activeSelf());
    EXPECT_FALSE(panels[2]->activeSelf());
    eng.runUntil([] { return GameManager::_instance->isGameStart; }, 3, kFrame);
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_TRUE(panels[1]->activeSelf());
    EXPECT_TRUE(buttonCentre(scene(), "RestartButton"));
    EXPECT_FALSE(buttonCentre(scene(), "NextMatchButton")) << "a hidden panel's button is clickable";
}

// Each reloaded match runs at normal speed, even when the last one ended in a slow-motion shot.
TEST_F(Hud, TheRestartControlsReloadTheMatchAtNormalSpeed) {
    for (const char* control : {"RestartButton", "NextMatchButton"}) {
        eng.runUntil([] { return GameManager::_instance->isGameStart; }, 3, kFrame);
        if (std::string(control) == "NextMatchButton") GameManager::_instance->PanelActiveDeactive(2);
        const Ref<GameManager> before = GameManager::_instance;
        Time::setTimeScale(0.8f);  // as a slow-motion shot leaves it
        const auto at = buttonCentre(scene(), control);
        ASSERT_TRUE(at) << control;
        EXPECT_TRUE(UI::dispatchClick(scene(), *at)) << control;
        eng.frame(kFrame);
        EXPECT_FALSE(before) << control << " did not reload the scene";
        ASSERT_TRUE(GameManager::_instance) << control;
        EXPECT_FALSE(GameManager::_instance->isGameStart) << control;
        EXPECT_EQ("2", SceneManager::activeSceneName());
        EXPECT_EQ(1.0f, Time::timeScale()) << control;
    }
}

}  // namespace
