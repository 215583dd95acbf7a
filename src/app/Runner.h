// Running the game: headless matches and windowed play, as the command line asks.
#pragma once

#include "app/CommandLine.h"

// Sets up the process-wide services (settings, random seed, trace, scene registry) and runs
// what the options ask for; returns the process exit code.
int runProgram(const CommandLine& options);
