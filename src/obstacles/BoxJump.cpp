/*
 * Each frame advances a wrapped clock and places the object at that point of a parabola.
 */
#include "obstacles/BoxJump.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "obstacles/MathParabola.h"

#include <cmath>

void BoxJump::update() {
    // The wrap keeps the overshoot: 4.99 + 0.02 gives 0.01.
    Animation = std::fmod(Animation + engine::Time::deltaTime(), 5.0f);
    const engine::Vec3 forward(0, 0, 1);
    transform().setPosition(MathParabola::Parabola(engine::Vec3(0), forward * 30.0f, 5, Animation));
}
