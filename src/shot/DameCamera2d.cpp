/*
 * Eases towards the target each frame, keeping its speed in velocity between frames; without a
 * target it stays put.
 */
#include "shot/DameCamera2d.h"

#include "engine/Time.h"

void DameCamera2d::update() {
    if (!target) return;
    transform().setPosition(engine::smoothDamp(transform().position(), target->position(), velocity, smoothTimer,
                                               engine::Time::deltaTime()));
}

void DameCamera2d::onDisable() {
    engine::Time::setTimeScale(1);
}
