// A floating points text: it rises 1 unit per second along its own up axis while its world
// texts fade from white to clear over `fadeTime`, and is removed on the first frame its alpha
// reaches 0.
#pragma once

#include "engine/Component.h"

class ScoreTextScript : public engine::Behaviour {
public:
    float fadeTime = 1;  // seconds to fade out

    void start() override;
    void update() override;

private:
    float startTime = 0;  // game time of the first frame
};
