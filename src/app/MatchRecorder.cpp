/*
 * Sums up a match by comparing the scoreboard after a frame with what it held before, and writes
 * the result as one-line JSON. MatchRecorder::observe() gathers the counts in s_ until the
 * scoreboard has ranks; summary() then adds the stored progress as it stands at the call.
 * SessionMatches closes one recorder and starts the next when another scoreboard turns up in the
 * match scene.
 */
#include "app/MatchRecorder.h"

#include "app/HeadlessMatch.h"
#include "app/Version.h"
#include "engine/CharConv.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "goal/KeeperRecord.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "opponents/AIManager.h"
#include "shot/ForceToBall.h"
#include "shot/PathCreator.h"
#include "shot/SetBallPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <utility>
#include <charconv>
#include <string>

using namespace engine;

MatchRecorder::MatchRecorder(uint64_t seed) {
    s_.seed = seed;
    s_.competitors[0].id = "player";
    s_.competitors[1].id = "opponent0";
    s_.competitors[2].id = "opponent1";
    startTime_ = Time::timeAsDouble();
    startFrame_ = Time::frameCount();
    s_.startLevel = Settings::getInt("TotalLevel", 0);
    // The keeper's counts live in one shared record that observe() copies as totals, so it must be
    // empty when a match starts. A second recorder made mid-match would wipe the first one's
    // counts.
    KeeperRecord::current().clear();
}

// Counts a ball once, in the frame it is first seen non-kinematic. lastKicked_ is set only then,
// so a ball still waiting is looked at again next frame.
void MatchRecorder::countShot(GameObject* ball, int competitor) {
    if (!ball || lastKicked_[static_cast<size_t>(competitor)] == ball) return;
    auto* body = ball->getComponent<Rigidbody>();
    if (!body || body->isKinematic()) return;  // still resting on its spot
    lastKicked_[static_cast<size_t>(competitor)] = ball;
    CompetitorStats& stats = s_.competitors[static_cast<size_t>(competitor)];
    ++stats.shots;
    if (const auto* force = ball->getComponent<ForceToBall>(); force && force->IsFevarBarFull) ++stats.feverBalls;
}

void MatchRecorder::readWinds() {
    if (const GameManager* gm = GameManager::_instance.get(); gm && gm->_pathCreator)
        s_.competitors[0].wind = gm->_pathCreator->WindIntensity;
    // Index 0 is the player, so shooter n is competitor n + 1: shooters[0] fills "opponent0".
    if (const AIManager* ai = AIManager::_aimanager.get())
        for (size_t n = 0; n < ai->shooters.size(); ++n)
            if (ai->shooters[n].pathSetter) s_.competitors[n + 1].wind = ai->shooters[n].pathSetter->WindIntensity;
}

void MatchRecorder::observe() {
    const ScoreManager* sm = ScoreManager::_instance.get();
    if (!sm) return;
    // These two go on advancing after the match has ended; everything past the finished test stays
    // frozen.
    s_.gameSeconds = Time::timeAsDouble() - startTime_;
    s_.frames = Time::frameCount() - startFrame_;
    if (s_.finished) return;  // the match is summed up as it ended; later goals do not count
    readWinds();
    for (size_t c = 0; c < sm->competitors.size(); ++c) {
        const Competitor& competitor = sm->competitors[c];
        CompetitorStats& stats = s_.competitors[c];
        countShot(competitor.ball.get(), static_cast<int>(c));
        // Goals are inferred from the score's rise since the last call: 1 to 3 adds one goal and
        // one two-point goal, 1 to 2 a goal alone. lastScore_ must change only after both tests.
        if (competitor.score > lastScore_[c]) ++stats.goals;  // one goal per scoring call
        if (competitor.score >= lastScore_[c] + 2) ++stats.twoPointGoals;
        stats.keeperKnockOvers = KeeperRecord::current().knockOvers[c];
        stats.keeperBlocks = KeeperRecord::current().blocks[c];
        lastScore_[c] = competitor.score;
        stats.score = competitor.finalScore >= 0 ? competitor.finalScore : competitor.score;
        stats.round = competitor.round;
        stats.name = competitor.name;
        stats.obstacleKnockDowns = competitor.obstacleKnockDowns;
        stats.pyramidKnockDowns = competitor.pyramidKnockDowns;
        stats.targetKnockDowns = competitor.targetKnockDowns;
    }

    // Checked after the loop, so the frame that ends the match still has its goals and scores
    // taken in.
    if (!s_.finished && !sm->PlayerRanks.empty()) {
        s_.finished = true;
        for (const auto& kicker : sm->PlayerRanks) s_.ranking.push_back(idOf(*sm, kicker.get()));
        s_.winner = s_.ranking.front();
    }
}

// Matches a ranked object against each competitor's kicker; one that matches none becomes
// "unknown" and keeps its place in the ranking.
std::string MatchRecorder::idOf(const ScoreManager& sm, const GameObject* kicker) const {
    for (size_t c = 0; c < sm.competitors.size(); ++c)
        if (sm.competitors[c].kicker == kicker) return s_.competitors[c].id;
    return "unknown";
}

bool MatchRecorder::matchOver() const { return s_.finished; }

// Fills a copy, so it can be called mid-match or repeatedly. The stored values are read now, not
// when the match ended, so progress saved in between is included.
MatchSummary MatchRecorder::summary(double wallMilliseconds) const {
    MatchSummary out = s_;
    out.wallMilliseconds = wallMilliseconds;
    out.totalLevelAfter = Settings::getCount("TotalLevel");
    out.currentLevelAfter = Settings::getCount("CurrentLevel");
    out.bestScoreAfter = Settings::getInt("BestScore", 0);
    out.xpAfter = Settings::getInt("curXp", 0);
    out.mapAfter = Settings::getInt("curMapIndex", 0);
    return out;
}

namespace {
double wallMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// The old match is closed before the new recorder is made, and watched_ is moved on so that the
// same scoreboard does not start another match next frame. The new recorder observes within this
// call, so its frame count begins at 0.
void SessionMatches::observe() {
    ScoreManager* sm = ScoreManager::_instance.get();
    const bool newMatch = sm && watched_.get() != sm && isMatchScene(SceneManager::activeSceneName());
    if (newMatch) {
        close();
        current_ = std::make_unique<MatchRecorder>(seed_);
        watched_ = sm;
        wallStart_ = wallMs();
    }
    if (current_ && watched_) current_->observe();
}

// Does nothing without a running recorder, so finish() also works for a session that never reached
// a match.
void SessionMatches::close() {
    if (!current_) return;
    done_.push_back(current_->summary(wallMs() - wallStart_));
    done_.back().botSkill = botSkill_;
    current_.reset();
}

std::vector<MatchSummary> SessionMatches::finish() {
    close();
    return std::exchange(done_, {});
}

namespace {
// Any text in a summary comes out as valid JSON: bytes that are no UTF-8 become U+FFFD.
std::string dumpLine(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// As the wind's text shows it, to seven significant digits.
double shownWind(float wind) {
    // Widening the float directly would show its binary error: 0.1f would come out as
    // 0.10000000149011612. Reading the short text back gives 0.1.
    const std::string text = generalNumber(wind);
    double shown = 0;
    engine::fromChars(text.data(), text.data() + text.size(), shown);
    return shown;
}
}  // namespace

// ordered_json keeps keys in the order they are added, so the order of these lines is the order in
// the output.
std::string toJson(const MatchSummary& s) {
    nlohmann::ordered_json j;
    j["seed"] = s.seed;
    j["finished"] = s.finished;
    j["winner"] = s.winner.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(s.winner);
    j["ranking"] = s.ranking;
    for (const auto& c : s.competitors) {
        nlohmann::ordered_json cj;
        cj["name"] = c.name;
        cj["score"] = c.score;
        cj["round"] = c.round;
        cj["shots"] = c.shots;
        cj["goals"] = c.goals;
        cj["two_point_goals"] = c.twoPointGoals;
        cj["keeper_knock_overs"] = c.keeperKnockOvers;
        cj["keeper_blocks"] = c.keeperBlocks;
        cj["obstacle_knockdowns"] = c.obstacleKnockDowns;
        cj["pyramid_knockdowns"] = c.pyramidKnockDowns;
        cj["target_knockdowns"] = c.targetKnockDowns;
        cj["wind"] = shownWind(c.wind);
        cj["fever_balls"] = c.feverBalls;
        j["competitors"][c.id] = cj;
    }
    j["game_seconds"] = std::round(s.gameSeconds * 1000.0) / 1000.0;
    j["frames"] = s.frames;
    j["total_level"] = s.totalLevelAfter;
    j["current_level"] = s.currentLevelAfter;
    j["best_score"] = s.bestScoreAfter;
    j["xp"] = s.xpAfter;
    j["map"] = s.mapAfter;
    j["wall_ms"] = std::round(s.wallMilliseconds);
    j["version"] = programVersion();
    j["start_level"] = s.startLevel;
    // Rounded to six decimals: 0.12345678 becomes 0.123457.
    j["bot_skill"] = s.botSkill ? nlohmann::ordered_json(std::round(*s.botSkill * 1e6) / 1e6) : nlohmann::ordered_json(nullptr);
    return dumpLine(j);
}

std::string progressJson(uint64_t seed) {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["best_score"] = Settings::getInt("BestScore", 0);
    j["xp"] = Settings::getInt("curXp", 0);
    j["map"] = Settings::getInt("curMapIndex", 0);
    return dumpLine(j);
}
