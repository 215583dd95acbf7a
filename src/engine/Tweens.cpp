/*
 * Runs every tween of the program from one list, moved by the game clock. Tweens::value, scale and
 * delayedCall all go through add, which stamps the current time and frame; update then turns
 * elapsed time into a progress from 0 to 1, reads the curve there and hands the value to the
 * callback. Cancelling and finishing only mark a tween done, and update erases the marked ones
 * after its loop, so a callback can cancel or add tweens while the list is being walked.
 */
#include "engine/Tweens.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct Tween {
    TweenId id = 0;
    // Only compared by cancel(owner), not dereferenced, so it may outlive the object; whether the
    // owner still lives is read from the life block below.
    const Object* ownerKey = nullptr;
    std::shared_ptr<LifeBlock> owner;  // null: a tween of the whole run
    tweeny::tween<float> curve;
    double startTime = 0;
    int64_t startFrame = 0;
    float seconds = 0;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    bool done = false;

    bool ownerGone() const { return owner && !owner->ptr; }
};

// Held by pointer so that a Tween stays at its address when a callback adds another and the vector
// reallocates: update and advance keep a reference to it across the callback.
std::vector<std::unique_ptr<Tween>> tweens;
TweenId lastId = 0;

tweeny::tween<float> curveOf(float from, float to, Ease ease) {
    // tweeny counts in whole steps; our own clock gives the progress, so one step is "all of it".
    auto t = tweeny::from(from).to(to).during(1000);
    switch (ease) {
        case Ease::Linear: t.via(tweeny::easing::linear); break;
        case Ease::InQuad: t.via(tweeny::easing::quadraticIn); break;
        case Ease::OutQuad: t.via(tweeny::easing::quadraticOut); break;
        case Ease::InOutQuad: t.via(tweeny::easing::quadraticInOut); break;
    }
    return t;
}

TweenId add(const Object* owner, float from, float to, float seconds, Ease ease, std::function<void(float)> onUpdate,
            std::function<void()> onComplete) {
    auto t = std::make_unique<Tween>();
    t->id = ++lastId;
    t->ownerKey = owner;
    if (owner) t->owner = owner->lifeBlock();
    t->curve = curveOf(from, to, ease);
    t->startTime = Time::timeAsDouble();
    t->startFrame = Time::frameCount();
    // A negative duration becomes 0, and so does NaN, because the comparison with NaN fails and
    // std::max returns its first argument.
    t->seconds = std::max(0.0f, seconds);
    t->onUpdate = std::move(onUpdate);
    t->onComplete = std::move(onComplete);
    tweens.push_back(std::move(t));
    return lastId;
}

Tween* find(TweenId id) {
    for (auto& t : tweens)
        if (t->id == id && !t->done) return t.get();
    return nullptr;
}

// A throwing callback ends its own tween only, as a throwing routine does.
void call(Tween& t, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        // Being done also keeps advance from running onComplete after an onUpdate that threw.
        t.done = true;
        Log::error(std::string("a tween's callback failed: ") + e.what());
    }
}

void advance(Tween& t, double now) {
    const double elapsed = now - t.startTime;
    // The slack absorbs rounding: thirty steps of 1/60 s may sum to slightly under 0.5, which
    // would otherwise cost a 0.5 s tween one more frame. A zero duration finishes here, before the
    // division below.
    const bool finished = t.seconds <= 0 || elapsed + 1e-5 >= t.seconds;
    const float progress = finished ? 1.0f : static_cast<float>(std::clamp(elapsed / t.seconds, 0.0, 1.0));
    if (t.onUpdate) {
        const float v = t.curve.seek(progress, true);
        call(t, [&] { t.onUpdate(v); });
    }
    // onUpdate may have cancelled this very tween or thrown; either way the completion call is
    // skipped.
    if (!finished || t.done) return;
    // Set before the call, so running() already answers false for this id inside onComplete.
    t.done = true;
    if (t.onComplete) call(t, t.onComplete);
}

}  // namespace

TweenId Tweens::value(const Object* owner, float from, float to, float seconds, Ease ease,
                      std::function<void(float)> onUpdate, std::function<void()> onComplete) {
    return add(owner, from, to, seconds, ease, std::move(onUpdate), std::move(onComplete));
}

TweenId Tweens::scale(GameObject& target, const Vec3& to, float seconds, Ease ease, std::function<void()> onComplete) {
    const Vec3 from = target.transform().localScale();
    Ref<GameObject> object(&target);
    // The tween itself runs from 0 to 1 and the callback blends the vector: from 1 to 3, a k of
    // 0.5 gives 2.
    return add(&target, 0, 1, seconds, ease,
               [object, from, to](float k) {
                   if (object) object->transform().setLocalScale(from + (to - from) * k);
               },
               std::move(onComplete));
}

TweenId Tweens::delayedCall(const Object* owner, float seconds, std::function<void()> fn) {
    return add(owner, 0, 1, seconds, Ease::Linear, {}, std::move(fn));
}

void Tweens::cancel(const Object* owner) {
    // Null is the key of the tweens of the whole run, so going on would cancel all of those.
    if (!owner) return;
    for (auto& t : tweens)
        if (t->ownerKey == owner) t->done = true;
}

void Tweens::cancel(TweenId id) {
    if (Tween* t = find(id)) t->done = true;
}

bool Tweens::running(TweenId id) { return find(id) != nullptr; }

size_t Tweens::count() {
    return static_cast<size_t>(std::count_if(tweens.begin(), tweens.end(),
                                             [](const auto& t) { return !t->done && !t->ownerGone(); }));
}

void Tweens::update() {
    const double now = Time::timeAsDouble();
    const int64_t frame = Time::frameCount();
    // Index loop: callbacks may add tweens, which wait for the next frame.
    const size_t n = tweens.size();
    for (size_t i = 0; i < n && i < tweens.size(); ++i) {
        Tween& t = *tweens[i];
        if (t.done || t.ownerGone() || frame <= t.startFrame) continue;
        advance(t, now);
    }
    std::erase_if(tweens, [](const auto& t) { return t->done || t->ownerGone(); });
}

void Tweens::clear() { tweens.clear(); }

}  // namespace engine
