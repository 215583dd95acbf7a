// A local stand-in for the analytics SDK: initialising is all the game asks of it. It traces
// what the real one would do ("sdk" lines) and never touches the network.
#pragma once

class AnalyticsSdk {
public:
    static void Initialize();  // a second call is counted and traced, and changes nothing
    static bool IsInitialized() { return initialized_; }
    static int initCalls() { return initCalls_; }
    static void reset();  // a fresh process (tests)

private:
    static bool initialized_;
    static int initCalls_;
};
