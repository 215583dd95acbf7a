// The football program's command line.
//
//   football [--scene NAME] [--headless] [--autoplay] [--bot-skill K[,K...]] [--matches N]
//            [--levels A[-B]] [--jobs J] [--report FILE.html] [--seed S] [--settings PATH]
//            [--frames N] [--screenshot FILE.png] [--trace] [--summary-json] [--font FILE.ttf]
//            [--samples N] [--reward 0|1] [--record FILE] [--replay FILE] [--version] [--help]
//
// Unknown options and bad values are one clear error line and exit code 2.
#pragma once

#include "app/AutoplayBot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    std::string scene;  // empty: the program's default scene
    bool headless = false;
    bool autoplay = false;
    // The autoplay bot's skills, each 0 to 1, in the order given; none: a player's, growing
    // with the stored level. Several play one batch each (they need `levels`).
    std::vector<double> botSkills;
    int matches = 1;  // per stored level and skill when `levels` is set
    // A batch at fixed stored levels: every match starts from fresh progress at its level.
    struct LevelRange {
        int first = 0;
        int last = 0;
    };
    std::optional<LevelRange> levels;
    int jobs = 0;            // worker processes of a batch; 0: one per core
    std::string reportPath;  // the balancing report's page; the summaries go beside it
    std::optional<uint64_t> seed;
    std::string settingsPath;
    int frames = -1;  // -1: until the matches are over (headless) or the window closes
    std::string screenshotPath;
    std::string fontPath;  // empty: DejaVu, looked up at run time
    std::optional<int> samples;  // multisampling; empty: chosen by the renderer
    bool trace = false;
    bool summaryJson = false;
    bool help = false;
    bool version = false;
    std::optional<int> reward;  // the reward the progression screen offers first (0 won, 1 lost)
    std::string recordPath;  // write a replay of the session here (a new file)
    std::string replayPath;  // play this recording instead of a new session
};

struct ParseResult {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
// The first skill given, or none: the one skill of a run that is no batch of several.
std::optional<double> firstBotSkill(const CommandLine& options);
std::string usageText();
