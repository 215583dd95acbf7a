// A trigger zone that counts the bodies entering it and shows the count on a world text.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Render.h"

namespace scenes {

class DemoCounter : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> label;

    void start() override { show(); }
    void onTriggerEnter(engine::Collider& other) override;
    int entered() const { return entered_; }

private:
    void show();
    int entered_ = 0;
};

}  // namespace scenes
