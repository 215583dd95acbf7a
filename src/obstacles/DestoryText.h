// A short-lived text: it stands upright (unrotated in the world) from its first frame and is
// removed, object and all, 2 s later.
#pragma once

#include "engine/Component.h"

class DestoryText : public engine::Behaviour {
public:
    void start() override;

private:
    engine::Routine IDestroyLater();
};
