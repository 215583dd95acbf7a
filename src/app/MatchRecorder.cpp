#include "app/MatchRecorder.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "match/GameManager.h"
#include "match/ScoreManager.h"
#include "shot/Player.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace engine;

MatchRecorder::MatchRecorder(uint64_t seed) {
    s_.seed = seed;
    s_.competitors[0].id = "player";
    s_.competitors[1].id = "opponent0";
    s_.competitors[2].id = "opponent1";
    startTime_ = Time::timeAsDouble();
    startFrame_ = Time::frameCount();
}

void MatchRecorder::countShot(GameObject* ball, int competitor) {
    if (!ball || lastKicked_[static_cast<size_t>(competitor)] == ball) return;
    auto* body = ball->getComponent<Rigidbody>();
    if (!body || body->isKinematic()) return;  // still resting on its spot
    lastKicked_[static_cast<size_t>(competitor)] = ball;
    ++s_.competitors[static_cast<size_t>(competitor)].shots;
}

void MatchRecorder::observe() {
    const ScoreManager* sm = ScoreManager::_instance.get();
    const GameManager* gm = GameManager::_instance.get();
    if (!sm || !gm) return;
    countShot(gm->Ball.get(), 0);

    const std::array<int, 3> scores{sm->PlayerScore, sm->AI0Score, sm->AI1Score};
    const std::array<int, 3> rounds{sm->GameLevel, sm->AI0_playerLevel, sm->AI1_playerLevel};
    for (size_t c = 0; c < 3; ++c) {
        if (scores[c] > lastScore_[c]) ++s_.competitors[c].goals;  // one goal per scoring call
        lastScore_[c] = scores[c];
        s_.competitors[c].score = scores[c];
        s_.competitors[c].round = rounds[c];
    }
    if (const auto* p = sm->_player ? sm->_player->getComponent<Player>() : nullptr) s_.competitors[0].name = p->_PlayerName;
    if (sm->AI0) s_.competitors[1].name = sm->AI0->_PlayerName;
    if (sm->AI1) s_.competitors[2].name = sm->AI1->_PlayerName;

    if (!s_.finished && !sm->PlayerRanks.empty()) {
        s_.finished = true;
        for (const auto& kicker : sm->PlayerRanks) {
            if (kicker == sm->_player)
                s_.ranking.push_back("player");
            else if (sm->AI0 && kicker == &sm->AI0->gameObject())
                s_.ranking.push_back("opponent0");
            else if (sm->AI1 && kicker == &sm->AI1->gameObject())
                s_.ranking.push_back("opponent1");
            else
                s_.ranking.push_back("unknown");
        }
        s_.winner = s_.ranking.front();
    }
    s_.gameSeconds = Time::timeAsDouble() - startTime_;
    s_.frames = Time::frameCount() - startFrame_;
}

bool MatchRecorder::matchOver() const { return s_.finished; }

MatchSummary MatchRecorder::summary(double wallMilliseconds) const {
    MatchSummary out = s_;
    out.wallMilliseconds = wallMilliseconds;
    out.totalLevelAfter = Settings::getInt("TotalLevel", 0);
    out.currentLevelAfter = Settings::getInt("CurrentLevel", 0);
    out.bestScoreAfter = Settings::getInt("BestScore", 0);
    out.xpAfter = Settings::getInt("curXp", 0);
    out.mapAfter = Settings::getInt("curMapIndex", 0);
    return out;
}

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
    return j.dump();
}

std::string progressJson(uint64_t seed) {
    nlohmann::ordered_json j;
    j["seed"] = seed;
    j["best_score"] = Settings::getInt("BestScore", 0);
    j["xp"] = Settings::getInt("curXp", 0);
    j["map"] = Settings::getInt("curMapIndex", 0);
    return j.dump();
}
