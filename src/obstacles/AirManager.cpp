/*
 * Turns one random number into everything that shows or uses the wind. The start method runs the
 * whole sequence once, and Wind_Number is the state its steps share, so the wind must be chosen
 * before it is shown or handed to the paths.
 */
#include "obstacles/AirManager.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "shot/PathCreator.h"
#include "shot/SetBallPath.h"

#include <cmath>

namespace {
constexpr float kStrongestWind = 2;
constexpr size_t kEffectCount = 2;
}  // namespace

AirManager::ArrowLook AirManager::LookOf(float wind) {
    const float strength = std::abs(wind);
    const int icon = strength <= 0.5f ? 0 : strength <= 1.5f ? 1 : 2;
    const bool towardsPlusX = wind > 0;
    return {icon, towardsPlusX ? 1.0f : 0.0f, towardsPlusX ? engine::Vec3(0, 0, 180) : engine::Vec3(0)};
}

void AirManager::start() {
    const int level = engine::Settings::getCount("TotalLevel");
    if (level < kFirstWindyLevel) {
        if (Img_Arrow) Img_Arrow->gameObject().setActive(false);
        StillEffects();
    } else {
        if (Img_Arrow) Img_Arrow->gameObject().setActive(true);
        ChooseWind();
        ShowWind();
    }
    // Runs on both branches, so below the windy levels the paths receive the value the scene set,
    // 0 by default.
    HandWindToPaths();
    engine::destroy(this);
}

void AirManager::ChooseWind() { Wind_Number = engine::Random::range(-kStrongestWind, kStrongestWind); }

void AirManager::ShowWind() {
    if (Txt_Wind) Txt_Wind->setText(engine::generalNumber(Wind_Number));
    if (Img_Arrow) {
        const ArrowLook look = LookOf(Wind_Number);
        engine::GameObject& arrow = Img_Arrow->gameObject();
        const size_t icon = static_cast<size_t>(look.icon);
        // With too few icons the arrow keeps its current picture.
        if (auto* image = arrow.getComponent<engine::UIImage>(); image && icon < Wind_Icon.size())
            image->sprite = Wind_Icon[icon];
        if (auto* animator = arrow.getComponent<engine::Animator>()) animator->setFloat("Wind_Number", look.parameter);
        Img_Arrow->setRotation(engine::euler(look.rotation));
    }
    // A wind of -1.5 pushes with -3; effects beyond the second are left alone.
    for (size_t i = 0; i < kEffectCount && i < _effects.size(); ++i)
        if (_effects[i]) _effects[i]->forceOverLifetime.x = 2 * Wind_Number;
}

void AirManager::StillEffects() {
    for (const engine::Ref<engine::ParticleSystem>& effect : _effects)
        if (effect) effect->stop();
}

void AirManager::HandWindToPaths() {
    if (_path) _path->WindIntensity = Wind_Number;
    for (const engine::Ref<SetBallPath>& setter : _setballPath)
        if (setter) setter->WindIntensity = Wind_Number;
}
