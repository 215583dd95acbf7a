/*
 * Copies one look into the scene's shared render settings on every enable, so the look enabled
 * last wins; without a pitch the tinting is skipped.
 */
#include "scenes/EnvironmentLook.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace scenes {

void EnvironmentLook::onEnable() {
    engine::RenderSettings& rs = gameObject().scene().renderSettings();
    rs.skyTop = skyTop;
    rs.skyHorizon = skyHorizon;
    rs.fogColor = fogColor;
    rs.ambient = ambient;
    rs.sunColor = sunColor;
    rs.sunDirection = sunDirection;
    if (pitch) {
        pitch->material.color = grass;
        pitch->material.secondary = grassStripe;
    }
}

}  // namespace scenes
