// The menu's settings: the gear control in the top-right corner and, over the whole menu when
// open, the settings panel (sound, music and vibration switches, RESET PROGRESS, DONE) and the
// reset confirmation (clear the name too, CANCEL, RESET), driven by a SettingsPanel.
#pragma once

#include "engine/GameObject.h"
#include "engine/Scene.h"

class SettingsPanel;

namespace scenes {

// Builds them on `canvas`, drawn over everything built on it before.
SettingsPanel& buildSettingsUi(engine::Scene& scene, engine::GameObject& canvas);

}  // namespace scenes
