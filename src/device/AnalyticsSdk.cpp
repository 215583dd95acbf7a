/*
 * Keeps a flag and a call count in static state shared by the whole process; the count rises on
 * every call, the flag changes on the first.
 */
#include "device/AnalyticsSdk.h"

#include "engine/Trace.h"

bool AnalyticsSdk::initialized_ = false;
int AnalyticsSdk::initCalls_ = 0;

void AnalyticsSdk::Initialize() {
    ++initCalls_;
    if (initialized_) {
        engine::Trace::sdk("analytics", "initialize ignored: already initialised");
        return;
    }
    initialized_ = true;
    engine::Trace::sdk("analytics", "initialize (local, nothing sent)");
}

void AnalyticsSdk::reset() {
    initialized_ = false;
    initCalls_ = 0;
}
