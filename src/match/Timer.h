// A minutes-and-seconds count-down display.
//
// While `_timerstart` is set (by the scene; nothing here changes it) the clock loses the frame
// time every frame and writes what is left as two-digit minutes and seconds. Nothing stops it
// at zero: negative times run through the same formula.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/UI.h"

class Timer : public engine::Behaviour {
public:
    engine::Ref<engine::UIText> Txt_Minutes;
    engine::Ref<engine::UIText> Txt_Seconds;
    bool _timerstart = false;
    float totalTime = 30;  // seconds left

    void update() override;
    void UpdateLevelTimer(float totalSeconds);
};
