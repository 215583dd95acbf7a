// Initialises the analytics SDK on its first frame; it does nothing else. The SDK itself
// ignores a second initialisation, so a scene that holds this may be loaded again.
#pragma once

#include "engine/Component.h"

class AnalyticsStarter : public engine::Behaviour {
public:
    void start() override;
};
