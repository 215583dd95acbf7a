/*
 * Resets the object's world rotation once, then leaves its removal to a timed routine.
 */
#include "obstacles/DestoryText.h"

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

void DestoryText::start() {
    // The quaternion is written w first, so this is no rotation.
    transform().setRotation(engine::Quat(1, 0, 0, 0));
    startRoutine(IDestroyLater());
}

engine::Routine DestoryText::IDestroyLater() {
    co_await engine::wait(2);
    engine::destroy(&gameObject());
}
