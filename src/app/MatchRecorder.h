// Watches a match from outside and sums it up: scores, rounds, shots and goals per
// competitor (and the obstacle, pyramid and target figures each knocked over, and the wind on
// its shot path), the winner and the ranking, how long it took. It reads the scoreboard once per
// frame and never changes the game. It also keeps the stored level the match started from and
// the fever balls kicked.
#pragma once

#include "engine/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class ScoreManager;

struct CompetitorStats {
    std::string id;    // "player", "opponent0", "opponent1"
    std::string name;  // as shown in the match
    int score = 0;
    int round = 0;
    int shots = 0;
    int goals = 0;
    int keeperKnockOvers = 0;  // keepers this competitor's balls knocked over
    int keeperBlocks = 0;      // shots the keeper's gloves stopped
    int twoPointGoals = 0;
    int obstacleKnockDowns = 0;  // walking obstacle figures its balls knocked over
    int pyramidKnockDowns = 0;   // pyramids its balls brought down
    int targetKnockDowns = 0;    // target figures at the goal its balls knocked down
    float wind = 0;              // the sideways wind on its shot path
    int feverBalls = 0;          // fever balls it kicked (the player's alone have fever)
};

struct MatchSummary {
    uint64_t seed = 0;
    bool finished = false;
    std::string winner;                // competitor id, empty while unfinished
    std::vector<std::string> ranking;  // competitor ids by place
    std::array<CompetitorStats, 3> competitors;
    double gameSeconds = 0;
    int64_t frames = 0;
    double wallMilliseconds = 0;
    int totalLevelAfter = 0;
    int currentLevelAfter = 0;
    int bestScoreAfter = 0;  // the stored best match score of the player
    int xpAfter = 0;         // the stored XP towards the next map, and the highest unlocked map
    int mapAfter = 0;
    int startLevel = 0;                // the stored "TotalLevel" the match started from
    std::optional<double> botSkill;    // the autoplay bot's skill; none when nobody played
};

class MatchRecorder {
public:
    explicit MatchRecorder(uint64_t seed);
    void observe();  // once per frame, after the engine's frame
    bool matchOver() const;
    MatchSummary summary(double wallMilliseconds) const;

private:
    void countShot(engine::GameObject* ball, int competitor);
    void readWinds();
    std::string idOf(const ScoreManager& sm, const engine::GameObject* kicker) const;
    MatchSummary s_;
    double startTime_ = 0;
    int64_t startFrame_ = 0;
    std::array<int, 3> lastScore_{};
    // Each competitor has one ball in play at a time; a new ball counts once it is kicked.
    std::array<engine::Ref<engine::GameObject>, 3> lastKicked_;
};

// The matches of a whole session (the window, a replay), each summed up by its own recorder:
// a match starts when a frame ends in the match scene with a scoreboard the last recorder did
// not watch (a scene loaded before the first frame counts from frame 0, as a headless match
// does), and is summed up when the next one starts or the session ends.
class SessionMatches {
public:
    // `botSkill`: the skill of the autoplay bot that played, for the summaries.
    SessionMatches(uint64_t seed, std::optional<double> botSkill) : seed_(seed), botSkill_(botSkill) {}
    void observe();  // once before the first frame and after every frame
    std::vector<MatchSummary> finish();

private:
    void close();
    uint64_t seed_;
    std::optional<double> botSkill_;
    std::unique_ptr<MatchRecorder> current_;
    engine::Ref<ScoreManager> watched_;
    double wallStart_ = 0;
    std::vector<MatchSummary> done_;
};

std::string toJson(const MatchSummary& s);
// The stored progress alone, for a run that played no match: seed, best_score, xp, map.
std::string progressJson(uint64_t seed);
