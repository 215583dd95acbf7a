#include "scenes/RiseAndFade.h"

#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <algorithm>

namespace scenes {

void RiseAndFade::update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    transform().translate(engine::Vec3(0, riseSpeed * dt, 0), engine::Space::World);
    // Fully visible for the first half of its life, then fading out.
    const float alpha = std::clamp(2.0f * (1.0f - age_ / lifetime), 0.0f, 1.0f);
    for (engine::TextMesh* text : gameObject().getComponentsInChildren<engine::TextMesh>()) text->color.a = alpha;
    if (age_ >= lifetime) engine::destroy(&gameObject());
}

}  // namespace scenes
