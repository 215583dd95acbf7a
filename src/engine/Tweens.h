// Tweens: a number or an object's scale moved over a duration with an ease, and calls after a
// delay, all in scaled game time (a time scale of 0.8 stretches a 0.5 s tween to 0.625 s).
//
// The engine advances tweens in step 4 of the frame, after the routines (see Engine.h). A tween
// made during a frame starts moving in the next one, so a 0.5 s tween at 60 frames per second
// reaches its end value 30 frames after the frame that made it, and its completion call runs
// in that frame. Each tween belongs to an owner (any scene object or component, or none for a
// tween of the whole run): cancel(owner) stops all of its tweens without their completion
// calls, and a freed owner's tweens vanish with it (a scene load frees the scene's). Updates and
// completion calls may start or cancel tweens.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// Names one tween; stale ids are harmless.
using TweenId = uint64_t;

class Tweens {
public:
    // Calls `onUpdate` with the eased value on every frame of the tween (the last call with `to`
    // exactly), then `onComplete`.
    static TweenId value(const Object* owner, float from, float to, float seconds, Ease ease,
                         std::function<void(float)> onUpdate, std::function<void()> onComplete = {});
    // Scales `target` from its scale of now to `to`; the target is the owner.
    static TweenId scale(GameObject& target, const Vec3& to, float seconds, Ease ease,
                         std::function<void()> onComplete = {});
    // Calls `fn` once `seconds` of game time have passed (at the earliest in the next frame).
    static TweenId delayedCall(const Object* owner, float seconds, std::function<void()> fn);

    static void cancel(const Object* owner);  // every tween of `owner`, no completion calls
    static void cancel(TweenId id);
    static bool running(TweenId id);
    static size_t count();  // tweens not yet finished

    // Engine side: advance every tween to the game time of now; drop all (a new engine).
    static void update();
    static void clear();
};

}  // namespace engine
