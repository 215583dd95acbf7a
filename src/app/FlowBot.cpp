/*
 * Steps through the screens between matches by pressing one button at a time. Each tick first
 * notes when the scene or the result came up, then either finishes the press begun a frame earlier
 * or asks which control is due, finds its centre in the UI layout and presses there. The choice of
 * control rests on the times that tick records, so tick must keep running for it to move on.
 */
#include "app/FlowBot.h"

#include "app/HeadlessMatch.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "match/GameManager.h"

using namespace engine;

namespace {

constexpr double kLookSeconds = 0.5;    // a player reads a screen before pressing
constexpr double kResultSeconds = 1.5;  // ... and takes in the result

// The centre of the live, interactable button named `name`, in screen pixels.
std::optional<Vec2> buttonCentre(const std::string& name) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    for (const UI::Placed& p : UI::layout(currentScene(), w, h))
        if (const auto* b = dynamic_cast<const Button*>(p.element); b && b->interactable && b->gameObject().name == name)
            return Vec2(p.rect.x + p.rect.w * 0.5f, p.rect.y + p.rect.h * 0.5f);
    return std::nullopt;
}

bool resultShowing() {
    const GameManager* gm = GameManager::_instance.get();
    return gm && gm->Panels.size() > 2 && gm->Panels[2] && gm->Panels[2]->activeInHierarchy();
}

// The map-unlocked pop-up's scale while it shows, or nothing.
std::optional<float> popupScale() {
    for (const auto& o : currentScene().objects())
        if (o->name == "mapUnlockedPopup" && o->activeInHierarchy()) return o->transform().localScale().x;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> FlowBot::nextControl() const {
    const std::string scene = SceneManager::activeSceneName();
    const double now = Time::timeAsDouble();
    if (scene == kMenuSceneName) return now - sceneSince_ >= kLookSeconds ? std::optional<std::string>("StartButton") : std::nullopt;
    // A result first seen at 20.0 s makes the button due from 21.5 s; a negative time means no
    // result yet.
    if (isMatchScene(scene))
        return resultSince_ >= 0 && now - resultSince_ >= kResultSeconds ? std::optional<std::string>("NextMatchButton")
                                                                          : std::nullopt;
    if (scene != kProgressSceneName || now - sceneSince_ < kLookSeconds) return std::nullopt;
    // While the pop-up shows, this returns either way, so the buttons below wait for it. The limit
    // just under 1 allows for rounding in the scale.
    if (const auto popup = popupScale())
        return *popup >= 0.999f ? std::optional<std::string>("OkButton") : std::nullopt;
    // The order matters: the second button is chosen only when the first is absent or not
    // interactable.
    for (const char* control : {"ClaimButton", "ContinueButton"})
        if (buttonCentre(control)) return control;
    return std::nullopt;
}

void FlowBot::tick() {
    const std::string scene = SceneManager::activeSceneName();
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = Time::timeAsDouble();
        resultSince_ = -1;
        pressing_.reset();
    }
    // Set once per scene; without the test for a negative time the wait would restart every frame
    // and never end.
    if (isMatchScene(scene) && resultSince_ < 0 && resultShowing()) resultSince_ = Time::timeAsDouble();
    if (pressing_) {
        // The release uses the stored point, not a new lookup, so it lands where the press did
        // even if the layout has moved.
        Input::setPointer(*pressing_);
        Input::pushButton("Fire1", false);
        UI::dispatchClick(currentScene(), *pressing_);
        pressing_.reset();
        return;
    }
    const auto control = nextControl();
    if (!control) return;
    const auto at = buttonCentre(*control);
    if (!at) return;
    Input::setPointer(*at);
    Input::pushButton("Fire1", true);
    pressing_ = at;
}
