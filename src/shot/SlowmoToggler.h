// SlowmoToggler: a UI action that slows the whole game to a quarter of its speed or back.
#pragma once

#include "engine/Component.h"

class SlowmoToggler : public engine::Behaviour {
public:
    void Slowmo(bool slowmo);
};
