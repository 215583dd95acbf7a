// The football program's command line.
//
//   football [--scene NAME] [--headless] [--autoplay] [--bot-skill K] [--matches N] [--seed S]
//            [--settings PATH] [--frames N] [--screenshot FILE.png] [--trace]
//            [--summary-json] [--font FILE.ttf] [--samples N] [--reward 0|1] [--version] [--help]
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
    // The autoplay bot's skill, 0 to 1; none given: a player's, growing with the stored level.
    std::optional<double> botSkill;
    int matches = 1;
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
};

struct ParseResult {
    std::optional<CommandLine> options;
    std::string error;  // set when options is empty
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();
