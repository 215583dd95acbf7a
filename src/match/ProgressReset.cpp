/*
 * Deletes the progress keys, optionally the name, then saves and reports the result.
 */
#include "match/ProgressReset.h"

#include "engine/Settings.h"

bool ProgressReset::Reset(bool clearName) {
    for (const char* key : kProgressKeys) engine::Settings::deleteKey(key);
    if (clearName) engine::Settings::deleteKey(kNameKey);
    return engine::Settings::saveReplacingBackup();
}
