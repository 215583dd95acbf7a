// Competitor: one of the three who race to 30 points, as the scoreboard keeps them.
//
// The player is competitor 0, opponent 0 is competitor 1 and opponent 1 is competitor 2:
// the order of the name labels, the round bars and the result rows' pictures. Everything the
// scoreboard knows per competitor lives here once; the scoreboard's own names for it
// (`PlayerScore`, `AI0Score`, `is_AI1RagDollTouch`, ...) are other names for these fields.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shot/MatchRules.h"

#include <cstdint>
#include <string>

struct Competitor {
    static constexpr int kPlayer = MatchRules::kPlayer;
    static constexpr int kOpponent0 = MatchRules::kOpponent0;
    static constexpr int kOpponent1 = MatchRules::kOpponent1;
    static constexpr int kCount = 3;
    // Competitor index of opponent 0 or 1.
    static constexpr int opponent(int n) { return kOpponent0 + n; }

    std::int32_t score = 0;
    std::int32_t round = 0;         // 0 to 5, one round per 5 points
    std::int32_t goalsInRound = 0;  // points scored since the round began
    bool bonus = false;             // the shot on its way earned the bonus: its goal is worth 2
    bool finished = false;          // reached 30 first and ended the match
    engine::Ref<engine::GameObject> kicker;
    engine::Ref<engine::GameObject> ball;  // the ball in play (resting on its spot, or the last one kicked)
    std::string name;
    std::int32_t place = -1;  // finishing place, 0 = first; -1 until the match ends
    // The points when the match ended, as the results table shows them; -1 until then. Goals
    // that still come in afterwards (an opponent's ball already on its way) change `score` only.
    std::int32_t finalScore = -1;
    // Figures this competitor's balls knocked over: walking obstacles, pyramids brought down,
    // and target figures.
    std::int32_t obstacleKnockDowns = 0;
    std::int32_t pyramidKnockDowns = 0;
    std::int32_t targetKnockDowns = 0;  // target figures around the goal
};
