/*
 * Runs the progression screen from stored progress through a claim to the next save. Waking loads
 * the map and XP and fills the widgets; a reward is then set, and claiming it moves the XP,
 * animates the bar and schedules the closing steps. On an unlock the XP is zeroed at once, but the
 * map index moves only when the bar animation ends, so anything that needs the new map must run
 * after that.
 */
#include "progress/ProgressManager.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "engine/Tweens.h"

#include <algorithm>
#include <climits>
#include <string>

engine::Ref<ProgressManager> ProgressManager::Instance;

namespace {

constexpr float kBarSeconds = 0.5f;
// Must stay longer than kBarSeconds: the map index advances when the bar ends, and the pop-up
// picture and the save both read it.
constexpr float kSettleSeconds = 1.0f;
constexpr float kPopupSeconds = 0.5f;

void setInteractable(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->interactable = on;
}

}  // namespace

void ProgressManager::awake() {
    Instance = this;
    LoadProgress();
    curLevelImage->sprite = levelImages.at(static_cast<size_t>(curMapIndex));
    // On the last map claiming is switched off and continue is left alone, because no claim will
    // come to enable it.
    if (curMapIndex >= static_cast<int>(levelImages.size()) - 1) {
        nextLevelImage->gameObject().setActive(false);
        xpProgressBarImage->setFillAmount(0);
        if (engine::Transform* holder = curXpText->transform().parent()) holder->gameObject().setActive(false);
        setInteractable(claimButton, false);
        return;
    }
    nextLevelImage->sprite = levelImages.at(static_cast<size_t>(curMapIndex) + 1);
    // Cast before dividing, as whole numbers would give 0: 30 of 120 XP fills 0.25.
    xpProgressBarImage->setFillAmount(static_cast<float>(curXp) / static_cast<float>(Requirement()));
    ShowXpText(curXp);
    setInteractable(continueButton, false);
}

// A stored map past the scene's maps, or a negative one, is not progress this game knows:
// start again at map 0 (with a warning) rather than index past the pictures; negative XP
// counts as none.
void ProgressManager::LoadProgress() {
    const int maps = static_cast<int>(levelImages.size());
    curMapIndex = engine::Settings::getInt("curMapIndex", 0);
    curXp = engine::Settings::getInt("curXp", 0);
    if (curMapIndex < 0 || curMapIndex >= maps) {
        engine::Log::warning("stored map " + std::to_string(curMapIndex) + " is not one of the " +
                             std::to_string(maps) + " maps; starting at map 0");
        curMapIndex = 0;
        curXp = 0;
    }
    curXp = std::max(0, curXp);
}

void ProgressManager::start() { ChooseMap(curMapIndex); }

// Empty slots are skipped; an index outside the list hides every environment.
void ProgressManager::ChooseMap(int index) {
    for (size_t i = 0; i < environments.size(); ++i)
        if (environments[i]) environments[i]->setActive(static_cast<int>(i) == index);
}

void ProgressManager::SetCurrentReward(int rewardIndex) {
    // Set before the last-map check, so the win or loss message shows there too.
    msgTextImage->sprite = rewardIndex == 0 ? congratulationsSprite : tryAgainSprite;
    if (AtLastMap()) {
        curRewardBG->gameObject().setActive(false);
        return;
    }
    curReward = xpRewardValues.at(static_cast<size_t>(rewardIndex));
    curRewardText->setText("Reward : " + std::to_string(curReward) + " XP");
}

// The button goes off first so that a second press cannot add the same reward again. The delayed
// call is made after AddXp because SetXpUi cancels the tweens tied to this object.
void ProgressManager::ClaimReward() {
    setInteractable(claimButton, false);
    const bool unlocked = AddXp(curReward);
    engine::Tweens::delayedCall(this, kSettleSeconds, [this, unlocked] {
        if (unlocked) ShowLevelUpScreen(true);
        setInteractable(continueButton, true);
        SaveGame();
    });
}

void ProgressManager::Continue() {
    if (onContinuePressed) onContinuePressed();
}

void ProgressManager::ShowLevelUpScreen(bool show) {
    engine::GameObject& popup = *mapUnlockedPopup;
    if (show) {
        mapUnlockedPanel->setActive(true);
        mapUnlockedImage->sprite = levelImages.at(static_cast<size_t>(curMapIndex));
        popup.transform().setLocalScale(engine::Vec3(0));
        engine::Tweens::scale(popup, engine::Vec3(1), kPopupSeconds, engine::Ease::OutQuad);
        return;
    }
    // The panel stays active until the pop-up has shrunk; the callback holds its own reference and
    // checks it in case the panel is gone by then.
    engine::Ref<engine::GameObject> panel = mapUnlockedPanel;
    engine::Tweens::scale(popup, engine::Vec3(0), kPopupSeconds, engine::Ease::InQuad, [panel] {
        if (panel) panel->setActive(false);
    });
}

bool ProgressManager::AddXp(int xp) {
    if (AtLastMap()) return false;
    const int previous = curXp;
    // A stored XP near INT_MAX plus a reward must not wrap round.
    const int total = static_cast<int>(std::clamp<long long>(static_cast<long long>(previous) + xp, INT_MIN, INT_MAX));
    // With 80 XP, a requirement of 100 and a reward of 50, the total 130 unlocks: the bar runs
    // from 80 to 100 and curXp becomes 0. A reward of 10 would just store 90.
    const int requirement = Requirement();
    if (total >= requirement) {
        curXp = 0;
        SetXpUi(requirement, previous, true);
        return true;
    }
    curXp = total;
    SetXpUi(total, previous, false);
    return false;
}

void ProgressManager::SetXpUi(int val, int prevVal, bool levelUp) {
    engine::Tweens::cancel(this);
    const float requirement = static_cast<float>(Requirement());
    engine::Tweens::value(
        this, static_cast<float>(prevVal), static_cast<float>(val), kBarSeconds, engine::Ease::Linear,
        [this, requirement](float v) {
            xpProgressBarImage->setFillAmount(v / requirement);
            ShowXpText(static_cast<int>(v));
        },
        [this, levelUp] {
            if (!levelUp) return;
            ++curMapIndex;
            mapHighlightImage->gameObject().setActive(true);
        });
}

void ProgressManager::SaveGame() {
    engine::Settings::setInt("curMapIndex", curMapIndex);
    engine::Settings::setInt("curXp", curXp);
    engine::Settings::save();
}

// Casting before subtracting keeps an empty list at -1, which counts as the last map, instead of
// wrapping round.
bool ProgressManager::AtLastMap() const { return curMapIndex >= static_cast<int>(xpRequirements.size()) - 1; }

// On map 2 this reads entry 3, so it must not be called on the last map, where at() throws. The
// floor of 1 keeps the bar's division valid.
int ProgressManager::Requirement() const {
    return std::max(1, xpRequirements.at(static_cast<size_t>(curMapIndex) + 1));
}

void ProgressManager::ShowXpText(int xp) {
    curXpText->setText(std::to_string(xp) + "/" + std::to_string(Requirement()) + " XP");
}
