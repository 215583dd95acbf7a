// A local stand-in for the social network's SDK. It behaves as the real one does towards the
// game (initialisation completes asynchronously, on a later frame; activate-app is only
// meaningful once initialised) and traces what the real one would send ("sdk" lines), but it
// never touches the network. The counts let tests and the trace reader see what was asked.
#pragma once

#include <functional>

class SocialSdk {
public:
    // Starts initialising; `onInitComplete` runs on a later frame (no earlier than the next),
    // `onHideUnity` whenever the SDK would cover the game (never, here). An init while one is
    // pending or done is counted and traced, and changes nothing.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    static bool IsInitialized() { return initialized_; }
    // Reports that the app came to the foreground; ignored (with a trace line) before init.
    static void ActivateApp();

    static int initCalls() { return initCalls_; }
    static int activateAppEvents() { return activateAppEvents_; }  // sent, i.e. while initialised
    static void reset();  // a fresh process (tests)

private:
    static bool initialized_;
    static bool initializing_;
    static int initCalls_;
    static int activateAppEvents_;
};
