// The game scene's UI: the panels the match switches, the two restart controls, clicked where
// they are drawn on the screen, the swipe hint, and the kickers' name labels, which keep clear
// of the goal mouth.
#include "GameSceneFixture.h"

#include "engine/Time.h"
#include "engine/UI.h"
#include "scenes/GameLayout.h"
#include "scenes/ShotHint.h"

#include <cmath>

using namespace engine;
using scenes::testing::GameSceneFixture;
using scenes::testing::kFrame;
namespace layout = scenes::layout;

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

// A match started again, and the progression screen or the knock-down stairs after the
// results, run at normal speed, even when the last match ended in a slow-motion shot.
TEST_F(Hud, RestartReloadsTheMatchAtNormalSpeedAndTheResultsContinueToTheProgressionScreen) {
    struct Case {
        const char* control;
        const char* scene;
    };
    for (const Case c :
         {Case{"RestartButton", "2"}, Case{"NextMatchButton", "Progress"}, Case{"DismountButton", "Dismount"}}) {
        if (SceneManager::activeSceneName() != "2") {
            ASSERT_TRUE(eng.loadSceneNow("2"));
        }
        eng.runUntil([] { return GameManager::_instance->isGameStart; }, 3, kFrame);
        if (std::string(c.control) != "RestartButton") GameManager::_instance->PanelActiveDeactive(2);
        const Ref<GameManager> before = GameManager::_instance;
        Time::setTimeScale(0.8f);  // as a slow-motion shot leaves it
        const auto at = buttonCentre(scene(), c.control);
        ASSERT_TRUE(at) << c.control;
        EXPECT_TRUE(UI::dispatchClick(scene(), *at)) << c.control;
        eng.frame(kFrame);
        EXPECT_FALSE(before) << c.control << " did not leave the match it was pressed in";
        EXPECT_EQ(c.scene, SceneManager::activeSceneName()) << c.control;
        EXPECT_EQ(1.0f, Time::timeScale()) << c.control;
    }
    Time::setTimeScale(0.8f);
    ASSERT_TRUE(eng.loadSceneNow("2"));
    ASSERT_TRUE(GameManager::_instance);
    EXPECT_FALSE(GameManager::_instance->isGameStart);
    EXPECT_EQ(1.0f, Time::timeScale()) << "the next match keeps the last one's slow motion";
}

TEST_F(Hud, TheSwipeHintGoesOnceThePlayerHasShot) {
    ASSERT_TRUE(waitForBall());
    const Ref<GameObject> hint = &the<scenes::ShotHint>().gameObject();
    ASSERT_TRUE(hint);
    EXPECT_EQ("Swipe from the ball to shoot!", hint->getComponent<UIText>()->text());
    EXPECT_TRUE(hint->activeInHierarchy());
    const Vec3 ball = GameManager::_instance->Ball->transform().position();
    strokeTo(Vec3(ball.x, 0, ball.z + 0.5f), 0, 2);  // a short stroke, a shot all the same
    eng.frame(kFrame);
    EXPECT_FALSE(hint->activeInHierarchy()) << "the hint stays after the first shot";
    ASSERT_TRUE(waitForBall());
    EXPECT_FALSE(hint->activeInHierarchy()) << "the hint is back for the next ball";
}

struct ScreenBox {
    float left, right, bottom, top;
    bool overlaps(const ScreenBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// Where a world label shows: its line height is its character size, and a glyph is at most
// about 0.7 of a line wide.
ScreenBox boxOf(const Camera& cam, const TextMesh& label) {
    const Vec3 at = cam.worldToScreenPoint(label.transform().position());
    const float pixelsPerUnit = static_cast<float>(Screen::height()) / (2 * std::tan(glm::radians(cam.fieldOfView) / 2));
    const float halfHeight = 0.5f * label.characterSize * pixelsPerUnit / at.z;
    const float halfWidth = 0.7f * halfHeight * static_cast<float>(label.text().size());
    return {at.x - halfWidth, at.x + halfWidth, at.y - halfHeight, at.y + halfHeight};
}

// Every competitor can stand in any round while the camera looks from the player's round; no
// name label may cover the goal mouth the player aims at.
TEST_F(Hud, NameLabelsKeepClearOfTheGoalMouthInEveryRound) {
    eng.frame(kFrame);  // the labels get their names
    Camera& cam = camera();
    const std::vector<Ref<TextMesh>>& labels = ScoreManager::_instance->Txt_Names;
    ASSERT_EQ(labels.size(), 3u);
    for (size_t playerRound = 0; playerRound < 6; ++playerRound) {
        cam.transform().setPositionAndRotation(Vec3(0, layout::kCameraHeights[playerRound], layout::kCameraZ[playerRound]),
                                               euler(layout::kCameraPitch, 0, 0));
        const Vec3 lowLeft = cam.worldToScreenPoint(Vec3(-layout::kGoalHalfWidth, 0, layout::kGoalLineZ));
        const Vec3 highRight = cam.worldToScreenPoint(Vec3(layout::kGoalHalfWidth, layout::kGoalHeight, layout::kGoalLineZ));
        const ScreenBox mouth{lowLeft.x, highRight.x, lowLeft.y, highRight.y};
        for (size_t otherRound = 0; otherRound < 6; ++otherRound) {
            for (size_t i = 0; i < labels.size(); ++i) {
                Transform& kicker = *labels[i]->transform().parent();
                const float z = layout::kKickerZ[i == 0 ? playerRound : otherRound];
                kicker.setPosition(Vec3(kicker.position().x, 0, z));
            }
            for (const Ref<TextMesh>& label : labels)
                EXPECT_FALSE(boxOf(cam, *label).overlaps(mouth))
                    << "\"" << label->text() << "\" covers the goal mouth with the player in round " << playerRound
                    << " and the opponents in round " << otherRound;
        }
    }
}

}  // namespace
