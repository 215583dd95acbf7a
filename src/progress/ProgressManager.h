// The progression screen: XP towards the next map, map unlocks and the reward of a match.
//
// One ProgressManager per scene that shows the screen, reachable through `Instance`. On
// creation it loads the stored "curMapIndex" and "curXp" (0 when absent or unreadable; a map
// index outside the scene's maps is treated as 0) and fills the screen. The screen's owner puts
// a reward on offer with SetCurrentReward (index 0 after a won match, 1 after a lost one) and
// sets `onContinuePressed`. A claim adds the offered XP with a 0.5 s bar animation; a bar that
// fills unlocks the next map (XP beyond its requirement is dropped, at most one map per claim).
// One second after the claim the unlock pop-up is scaled in, continue is enabled and the
// progress is saved. The last map has no XP goal: nothing is offered or claimed there.
// Entry i of `xpRequirements` is the XP needed to unlock map i; entry 0 is not used. The
// per-map arrays must have the same number of entries, at least one.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/UI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ProgressManager : public engine::Behaviour {
public:
    using Picture = std::shared_ptr<const engine::Picture>;

    static engine::Ref<ProgressManager> Instance;

    std::int32_t curMapIndex = 0;
    std::int32_t curXp = 0;
    std::int32_t curReward = 0;  // the XP on offer; 0 until SetCurrentReward
    std::vector<engine::Ref<engine::GameObject>> environments;
    std::vector<std::int32_t> xpRequirements;
    std::vector<std::int32_t> xpRewardValues;  // by reward index
    Picture congratulationsSprite;
    Picture tryAgainSprite;
    std::vector<Picture> levelImages;
    engine::Ref<engine::GameObject> mapUnlockedPanel;
    engine::Ref<engine::GameObject> mapUnlockedPopup;
    engine::Ref<engine::UIImage> msgTextImage;
    engine::Ref<engine::UIImage> xpProgressBarImage;
    engine::Ref<engine::UIImage> curLevelImage;
    engine::Ref<engine::UIImage> nextLevelImage;
    engine::Ref<engine::UIImage> mapUnlockedImage;
    engine::Ref<engine::UIImage> mapHighlightImage;
    engine::Ref<engine::UIImage> curRewardBG;
    engine::Ref<engine::UIText> curXpText;
    engine::Ref<engine::UIText> curRewardText;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> claimButton;
    std::function<void()> onContinuePressed;

    void awake() override;  // loads the progress and fills the screen
    void start() override;  // ChooseMap(curMapIndex)

    void ChooseMap(int index);
    void SetCurrentReward(int rewardIndex);
    void ClaimReward();
    void Continue();
    void ShowLevelUpScreen(bool show);
    bool AddXp(int xp);  // true when a map was unlocked
    void SetXpUi(int val, int prevVal, bool levelUp);
    void SaveGame();

private:
    bool AtLastMap() const;
    int Requirement() const;  // XP needed for the next map
    void ShowXpText(int xp);
    void LoadProgress();
};
