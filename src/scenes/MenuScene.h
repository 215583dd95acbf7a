// The menu scene "Menu": the stadium of the stored environment behind the title, the best
// score, the name field and the PLAY control (MainMenu), the settings behind the gear
// (SettingsPanel), and the device services' start-up objects (Facbook_Plugin, AnalyticsStarter).
#pragma once

#include "engine/Scene.h"

namespace scenes {

inline constexpr const char* kMenuSceneName = "Menu";

void buildMenuScene(engine::Scene& scene);

}  // namespace scenes
