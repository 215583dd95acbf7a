/*
 * Tracks initialisation with two static flags: Init sets the pending one and schedules a callback,
 * which swaps it for the done one and then tells the caller. Activate-app events are counted only
 * in the done state.
 */
#include "device/SocialSdk.h"

#include "engine/Trace.h"
#include "engine/Tweens.h"

#include <utility>

bool SocialSdk::initialized_ = false;
bool SocialSdk::initializing_ = false;
int SocialSdk::initCalls_ = 0;
int SocialSdk::activateAppEvents_ = 0;

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    ++initCalls_;
    if (initialized_ || initializing_) {
        engine::Trace::sdk("social", "init ignored: already initialised");
        return;
    }
    initializing_ = true;
    engine::Trace::sdk("social", "init");
    // The real SDK answers from its own thread on a later frame; the stand-in answers on the next.
    engine::Tweens::delayedCall(nullptr, 0, [done = std::move(onInitComplete)] {
        // The scheduled callback is not cancelled by a reset; it finds the pending flag cleared
        // and gives up.
        if (!initializing_) return;  // reset meanwhile
        initializing_ = false;
        // Set before done() runs, so the caller's callback already sees the SDK as initialised.
        initialized_ = true;
        engine::Trace::sdk("social", "initialised");
        if (done) done();
    });
}

void SocialSdk::ActivateApp() {
    if (!initialized_) {
        engine::Trace::sdk("social", "activate-app dropped: not initialised");
        return;
    }
    ++activateAppEvents_;
    engine::Trace::sdk("social", "activate-app (local, not sent)");
}

void SocialSdk::reset() {
    initialized_ = initializing_ = false;
    initCalls_ = activateAppEvents_ = 0;
}
