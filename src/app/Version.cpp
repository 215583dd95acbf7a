/*
 * Turns the FOOTBALL_VERSION macro into a function other code can call.
 */
#include "app/Version.h"

#include "football_version.h"

const char* programVersion() { return FOOTBALL_VERSION; }
