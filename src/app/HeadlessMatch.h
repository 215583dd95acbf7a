// One scene run headless with a fixed 1/60 s frame: until its match ends (plus a second for
// the result panel), or for a fixed number of frames. Used by the program, the whole-match
// tests and the benchmarks. A match's seed seeds both the game's random draws and the
// autoplay bot, so a seed and the stored settings it starts from fix the whole match.
#pragma once

#include "app/AutoplayBot.h"
#include "app/MatchRecorder.h"
#include "scenes/MenuScene.h"
#include "scenes/ProgressScene.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

inline constexpr const char* kMatchSceneName = "2";

struct HeadlessMatchOptions {
    std::string scene = kMatchSceneName;
    bool autoplay = true;
    int frames = -1;  // -1: until the match is over
    uint64_t seed = 0;  // seeds engine::Random and the bot when the run starts
    // How well the autoplay bot plays, 0 to 1; none: a player's, at each match's stored level.
    std::optional<double> botSkill = BotSkill::kDefault;
    std::function<void()> afterFrame;  // observers (tests, benchmarks)
};

inline constexpr float kHeadlessFrameTime = 1.0f / 60.0f;

// False when the scene is unknown; `out` then stays as it was.
bool runHeadlessMatch(engine::Engine& eng, const HeadlessMatchOptions& options, MatchSummary& out);

bool isMatchScene(const std::string& sceneName);
using scenes::kMenuSceneName;
using scenes::kProgressSceneName;

// The menu and the progression screen, which a headless run plays through as a flow.
bool isFlowScene(const std::string& sceneName);

// One pass of the game's flow from the menu or the progression screen, headless: with
// `autoplay` the flow bot presses the controls and the autoplay bot plays the match, from the
// menu through the match, its result and the claim back to the menu (started on the
// progression screen: the claim and back to the menu). The pass ends back in the menu, after
// `frames` frames, or, with nobody pressing anything, after a few seconds of the screen. The
// engine keeps the scene it ended in, so the next pass carries on from there. `out` sums up
// the match, if one was played; `playedMatch` says whether one was. The pass seeds the game's
// random draws and the autoplay bot with `options.seed`, as a headless match does.
bool runHeadlessFlow(engine::Engine& eng, const HeadlessMatchOptions& options, bool loadScene, MatchSummary& out,
                     bool& playedMatch);

// The seed of match `index` (from 0) of a run of several: match 0 plays the run's own seed,
// so a run of one match with --seed S plays match S; each later match gets a seed of its own,
// mixed from the run's seed and its index (below 2^53, exact in any JSON reader).
uint64_t matchSeed(uint64_t runSeed, int index);
