// A headless batch of matches of the match scene, as `--matches`, `--levels` and `--bot-skill`
// ask for, on the worker processes `--jobs` gives it.
//
// Without `--levels` the matches play one after another in this process from the stored
// settings, as in play: each won match raises the stored levels for the next one, so match i
// cannot start before match i - 1 has ended, and `--jobs` changes nothing. With `--levels A-B`
// every match starts from fresh progress at its stored level (the "TotalLevel" of the level,
// its stadium, no best score, XP or map; the stored name and switches kept) and leaves the settings
// file as it was, so the matches are independent and play on every core. The batch is then,
// for each skill in the order given and each level from A to B, a run of `--matches` matches
// from the run's seed (match i of each run plays the i-th seed of `--matches`, so each level
// and skill meets the same seeds). Summaries print in that order whatever the workers' order
// of finishing, byte for byte as one worker prints them (`wall_ms` aside).
#pragma once

#include "app/CommandLine.h"
#include "app/HeadlessMatch.h"

#include <cstdint>

namespace engine {
class Engine;
}

// Plays the batch and prints its summaries (with --summary-json); writes the report when one
// is asked for. Returns the process exit code.
int runMatchBatch(engine::Engine& eng, const CommandLine& options, const HeadlessMatchOptions& match, uint64_t runSeed);
