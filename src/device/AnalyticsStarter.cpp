/*
 * Checks the shared flag first, so later starts add no counted call.
 */
#include "device/AnalyticsStarter.h"

#include "device/AnalyticsSdk.h"

void AnalyticsStarter::start() {
    if (!AnalyticsSdk::IsInitialized()) AnalyticsSdk::Initialize();
}
