/*
 * Keeps one instance through a static reference: the first to wake claims it, later ones destroy
 * their own object, and the survivor starts the SDK and reports resumes.
 */
#include "device/Facbook_Plugin.h"

#include "device/SocialSdk.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

engine::Ref<Facbook_Plugin> Facbook_Plugin::_instance;

void Facbook_Plugin::awake() {
    if (_instance && _instance.get() != this) {
        // Makes start() do nothing if it still runs on this copy.
        duplicate_ = true;
        engine::destroy(&gameObject());
        return;
    }
    _instance = this;
}

void Facbook_Plugin::start() {
    if (duplicate_) return;
    // The SDK answers later, so each callback checks that this object still exists.
    engine::Ref<Facbook_Plugin> self(this);
    SocialSdk::Init([self] { if (self) self->InitCallback(); },
                    [self](bool shown) { if (self) self->OnHideUnity(shown); });
    engine::Engine::get().keepAcrossLoads(gameObject());
}

void Facbook_Plugin::onApplicationPause(bool pause) {
    if (!pause && SocialSdk::IsInitialized()) SocialSdk::ActivateApp();
}

void Facbook_Plugin::InitCallback() {}

void Facbook_Plugin::OnHideUnity(bool) {}
