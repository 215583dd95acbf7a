/*
 * Clones the template from a coroutine that waits before each drop.
 */
#include "scenes/DemoDropper.h"

namespace scenes {

void DemoDropper::start() { startRoutine(IDrop()); }

engine::Routine DemoDropper::IDrop() {
    while (dropped_ < count) {
        co_await engine::wait(interval);
        // With count 5, t goes 0, 0.25 up to 1; a single body drops midway.
        const float t = count > 1 ? static_cast<float>(dropped_) / static_cast<float>(count - 1) : 0.5f;
        engine::GameObject* clone = engine::instantiate(body, engine::lerp(from, to, t), engine::Quat(1, 0, 0, 0));
        clone->name = body.name + std::to_string(dropped_);
        ++dropped_;
    }
}

}  // namespace scenes
