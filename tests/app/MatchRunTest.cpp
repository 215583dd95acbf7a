// Runs of matches: each match of a run plays its own seed, printed in its summary, and a
// match replays alone from that seed; the summary counts every competitor's shots and goals.
#include "app/HeadlessMatch.h"
#include "app/MatchRecorder.h"
#include "app/ScratchFolder.h"
#include "engine/Physics.h"
#include "engine/Settings.h"
#include "match/MatchFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The summaries the program prints for `args`, one JSON object per match.
std::vector<nlohmann::json> summariesOf(const std::string& args) {
    const std::string command = std::string(FOOTBALL_BINARY) + " --headless --autoplay --summary-json " + args;
    std::vector<nlohmann::json> out;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result is enough here: the callers assert how many summaries they got.
    if (!pipe) return out;
    std::string line;
    // c is an int so that EOF stays distinct from every byte value. A line is parsed at its
    // newline, so whatever the program prints to standard output has to be one JSON object per
    // line.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        out.push_back(nlohmann::json::parse(line));
        line.clear();
    }
    // pclose waits for the program to end and returns its status; 0 means a normal exit with code
    // 0.
    EXPECT_EQ(0, pclose(pipe)) << command;
    return out;
}

// What a match played, leaving out the seed, the stored levels after it and the wall time.
nlohmann::json play(nlohmann::json summary) {
    for (const char* key : {"seed", "total_level", "current_level", "wall_ms", "version"}) summary.erase(key);
    return summary;
}

TEST(MatchRun, EachMatchOfARunPlaysItsOwnSeedAndReplaysAloneFromIt) {
    ScratchFolder scratch;
    const std::string settings = (scratch.dir / "run.json").string();
    const std::vector<nlohmann::json> run = summariesOf("--seed 5 --matches 3 --settings " + settings);
    ASSERT_EQ(3u, run.size());

    std::set<uint64_t> seeds;
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(matchSeed(5, m), run[static_cast<size_t>(m)]["seed"].get<uint64_t>()) << m;
        seeds.insert(run[static_cast<size_t>(m)]["seed"].get<uint64_t>());
    }
    EXPECT_EQ(5u, run[0]["seed"].get<uint64_t>()) << "the first match plays the run's own seed";
    EXPECT_EQ(3u, seeds.size());
    EXPECT_NE(play(run[0]), play(run[1]));
    EXPECT_NE(play(run[1]), play(run[2]));

    // Match 2 alone, from its seed and the stored levels and best score that match 1 left behind.
    const std::string alone = (scratch.dir / "alone.json").string();
    engine::Settings::open(alone);
    engine::Settings::setInt("TotalLevel", run[1]["total_level"].get<int>());
    engine::Settings::setInt("CurrentLevel", run[1]["current_level"].get<int>());
    engine::Settings::setInt("BestScore", run[1]["best_score"].get<int>());
    ASSERT_TRUE(engine::Settings::save());
    const std::vector<nlohmann::json> replay =
        summariesOf("--seed " + std::to_string(run[2]["seed"].get<uint64_t>()) + " --settings " + alone);
    ASSERT_EQ(1u, replay.size());
    nlohmann::json expected = run[2], replayed = replay[0];
    expected.erase("wall_ms");
    replayed.erase("wall_ms");
    EXPECT_EQ(expected, replayed);
}

TEST(MatchRun, SeedsOfARunAreApartAndStayExactInJson) {
    for (const uint64_t run : {uint64_t{0}, uint64_t{1}, uint64_t{5}, ~uint64_t{0}}) {
        // Starts with the run's own seed, which is match 0's, so a later match repeating that one
        // fails too.
        std::set<uint64_t> seen{run};
        for (int m = 1; m < 200; ++m) {
            const uint64_t seed = matchSeed(run, m);
            // A double holds every integer up to 2^53 exactly, so a JSON reader that keeps numbers
            // as doubles does not round these seeds. Match 0 is outside this bound: it returns the
            // run's seed unchanged, even 2^64 - 1.
            EXPECT_LT(seed, uint64_t{1} << 53);
            EXPECT_TRUE(seen.insert(seed).second) << "run " << run << " match " << m;
        }
        EXPECT_EQ(run, matchSeed(run, 0));
    }
}

// A recorder watching the small match scene, with balls handed to the competitors by hand.
struct Recorder : ::testing::Test {
    matchtest::MatchFixture m;
    MatchRecorder recorder{42};

    // One observed frame before any ball is handed out gives the recorder a starting state to
    // compare with.
    void SetUp() override {
        m.frame();
        recorder.observe();
    }
    // A ball resting on its spot, as a competitor gets it.
    engine::Rigidbody& give(int competitor) {
        // Each call makes a new object and puts it in the competitor's ball slot, as a new shot
        // would. Kinematic stands for a ball waiting on its spot, and a test kicks it by switching
        // that off. Gravity is off so the kicked ball does not fall.
        engine::GameObject* ball = m.scene->createObject("Ball" + std::to_string(competitor));
        auto* body = ball->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        body->setKinematic(true);
        m.score->competitors[static_cast<size_t>(competitor)].ball = ball;
        return *body;
    }
    void step() {
        m.frame();
        recorder.observe();
    }
    CompetitorStats stats(int competitor) const {
        return recorder.summary(0).competitors[static_cast<size_t>(competitor)];
    }
};

TEST_F(Recorder, CountsEachCompetitorsShotsOnceTheBallIsKicked) {
    for (int c = 0; c < Competitor::kCount; ++c) {
        SCOPED_TRACE(c);
        for (int shot = 1; shot <= 2; ++shot) {
            engine::Rigidbody& ball = give(c);
            step();
            EXPECT_EQ(shot - 1, stats(c).shots) << "a ball on its spot is no shot";
            ball.setKinematic(false);
            step();
            // The second step sees the same ball still loose, which must not count as another
            // shot.
            step();
            EXPECT_EQ(shot, stats(c).shots) << "one shot per kicked ball";
        }
    }
    // Checked again after the loop, so a shot credited to the wrong competitor in a later pass
    // would show.
    EXPECT_EQ(2, stats(Competitor::kOpponent0).shots);
    EXPECT_EQ(2, stats(Competitor::kOpponent1).shots);
}

TEST_F(Recorder, CountsTheOpponentsGoalsAndRanksByTheirIds) {
    m.score->is_AI0RagDollTouch = true;
    m.score->AI0SetPlayerScore(1);  // worth 2
    step();
    m.score->AI1SetPlayerScore(1);
    step();
    EXPECT_EQ(1, stats(Competitor::kOpponent0).goals);
    EXPECT_EQ(2, stats(Competitor::kOpponent0).score);
    EXPECT_EQ(1, stats(Competitor::kOpponent1).goals);
    EXPECT_EQ(m.ai0->_PlayerName, stats(Competitor::kOpponent0).name);
    EXPECT_EQ(m.ai1->_PlayerName, stats(Competitor::kOpponent1).name);

    // The score is set to 29 by hand and the goal brings it to the winning 30, with no step in
    // between. The recorder must count that as one goal, its second, and not as 29 points' worth
    // of goals. The ranking then follows the scores 30, 2 and 0.
    m.score->AI1Score = 29;
    m.score->AI1SetPlayerScore(1);
    step();
    const MatchSummary s = recorder.summary(0);
    ASSERT_TRUE(s.finished);
    EXPECT_EQ("opponent1", s.winner);
    EXPECT_EQ((std::vector<std::string>{"opponent1", "opponent0", "player"}), s.ranking);
    EXPECT_EQ(2, s.competitors[Competitor::kOpponent1].goals);
}

// A stored name that is no text (the store keeps it as {"hex": ...}) never stops a summary:
// every match of a run, and the no-display fallback's, prints valid JSON and the run exits 0.
TEST(MatchRun, SummariesOfANameThatIsNoTextAreValidJson) {
    struct Case {
        const char* name;
        const char* hex;    // the stored bytes
        const char* shown;  // the name the match used
    };
    const Case cases[] = {
        {"invalid bytes", "41ff6efe6e", "Ann"},
        {"lone surrogate", "426fedb080", "Bo"},
        {"overlong", "c0af4379", "Cy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::string settings = (scratch.dir / "settings.json").string();
        const auto store = [&] {
            std::ofstream(settings) << R"({"PlayerName": {"hex": ")" << c.hex << R"("}})";
        };
        store();
        const std::vector<nlohmann::json> run = summariesOf("--seed 2 --matches 3 --settings " + settings);
        ASSERT_EQ(3u, run.size());
        for (const nlohmann::json& summary : run) EXPECT_EQ(c.shown, summary["competitors"]["player"]["name"]);

        store();
        const std::string fallback = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                     std::string(FOOTBALL_BINARY) + " --seed 2 --settings " + settings + " 2>/dev/null";
        FILE* pipe = popen(fallback.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string out;
        for (int ch = std::fgetc(pipe); ch != EOF; ch = std::fgetc(pipe)) out += static_cast<char>(ch);
        EXPECT_EQ(0, pclose(pipe));
        const auto summary = nlohmann::json::parse(out, nullptr, false);
        ASSERT_FALSE(summary.is_discarded()) << out;
        EXPECT_EQ(c.shown, summary["competitors"]["player"]["name"]);
    }

    // Whatever bytes a summary is handed, it writes valid JSON.
    MatchSummary summary;
    summary.competitors[0].id = "player";
    summary.competitors[0].name = "A\xff\xed\xa0\x80";
    const auto parsed = nlohmann::json::parse(toJson(summary), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    const std::string name = parsed["competitors"]["player"]["name"];
    EXPECT_EQ(0u, name.find("A\xef\xbf\xbd")) << "what is no UTF-8 becomes U+FFFD";
}

}  // namespace
