// Starts the social SDK and tells it whenever the app comes back to the foreground.
//
// Its object is kept across scene loads, so its pause handler keeps working in every scene.
// Exactly one lives for the whole run: the scene that holds it may be loaded many times, and a
// later copy removes its own object on creation, before it has initialised anything or heard a
// pause, so the SDK is initialised once and each resume sends one activate-app event.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class Facbook_Plugin : public engine::Behaviour {
public:
    static engine::Ref<Facbook_Plugin> _instance;

    void awake() override;
    void start() override;  // initialises the SDK, keeps the object across loads
    void onApplicationPause(bool pause) override;

    void InitCallback();               // the SDK is ready: nothing further to do
    void OnHideUnity(bool isGameShown);  // the SDK covers the game: nothing to do

private:
    bool duplicate_ = false;
};
