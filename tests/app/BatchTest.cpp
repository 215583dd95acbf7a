// Batches of headless matches: at fixed stored levels they play on several worker processes
// and print exactly what one worker prints, in match order; each match is the one its seed and
// level give alone; the settings file is left as it was; a dying worker is a clear error; the
// progress line shows on a terminal only.
#include "app/Batch.h"
#include "app/BatchProgress.h"
#include "app/ScratchFolder.h"
#include "app/Workers.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What a shell command printed on stdout and how it ended. The status is the raw wait status from
// pclose, so 0 means a normal exit with code 0, and other codes need WEXITSTATUS. The initial -1
// stays when the pipe could not be opened, which fails the status checks.
struct Output {
    std::string text;
    int status = -1;
};

// Reads the pipe to its end before pclose, so a command with much output can't block on a full
// pipe while the test waits for it. Stderr is not captured unless the command itself adds 2>&1.
Output run(const std::string& command) {
    Output out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // The buffer has no terminating zero, so the count from fread gives the length to append.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
    out.status = pclose(pipe);
    return out;
}

Output football(const std::string& args) { return run(std::string(FOOTBALL_BINARY) + " " + args); }

// Wall time differs from run to run, so it is cut out before outputs are compared byte for byte.
// The pattern includes the trailing comma: {"wall_ms":12.5,"seed":3} becomes {"seed":3}, so the
// key has to stand before another one.
std::string withoutWallTimes(const std::string& lines) {
    return std::regex_replace(lines, std::regex("\"wall_ms\":[0-9.]+,"), "");
}

// One JSON value per line. A line that is no JSON makes parse throw, which gtest reports as a
// failure of the calling test.
std::vector<nlohmann::json> parseLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(Batch, OneWorkerAndFourPrintTheSameBytesInMatchOrder) {
    ScratchFolder scratch;
    const std::string settings = scratch.path("settings.json");
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read back or handed to the program. Level 3 lies outside the batch's 4-5 and the
        // best score is not 0, so stored progress leaking into a match would show.
        std::ofstream(settings) << R"({"PlayerName": "Zoë", "TotalLevel": 3, "CurrentLevel": 3, "BestScore": 12})";
    }
    const std::string before = readWholeFile(settings);
    const std::string batch = "--headless --summary-json --levels 4-5 --matches 3 --bot-skill 0.3,0.9 --seed 11 --settings " + settings;
    const Output one = football(batch + " --jobs 1");
    const Output four = football(batch + " --jobs 4");
    ASSERT_EQ(0, one.status);
    ASSERT_EQ(0, four.status);
    EXPECT_EQ(withoutWallTimes(one.text), withoutWallTimes(four.text));

    // For each skill, each level, the run's seeds in turn, each from fresh progress at its level.
    const std::vector<nlohmann::json> lines = parseLines(four.text);
    ASSERT_EQ(12u, lines.size());
    size_t i = 0;
    for (const double skill : {0.3, 0.9})
        for (const int level : {4, 5})
            for (int m = 0; m < 3; ++m, ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(matchSeed(11, m), lines[i]["seed"].get<uint64_t>());
                EXPECT_EQ(level, lines[i]["start_level"].get<int>());
                // An exact comparison of doubles: the printed skill has to parse back to the very
                // value of the literal.
                EXPECT_EQ(skill, lines[i]["bot_skill"].get<double>());
                EXPECT_EQ("Zoë", lines[i]["competitors"]["player"]["name"]) << "the stored name is kept";
                const bool won = lines[i]["winner"] == "player";
                // A win raises the stored level by one, 4 to 5, and a loss leaves it.
                EXPECT_EQ(level + (won ? 1 : 0), lines[i]["total_level"].get<int>());
                // Starting from no best score, a won match stores the player's score and a lost
                // one leaves 0; the 12 in the settings file must not appear.
                EXPECT_EQ(won ? lines[i]["competitors"]["player"]["score"].get<int>() : 0,
                          lines[i]["best_score"].get<int>()) << "no best score carried in";
            }
    EXPECT_NE(lines[0]["competitors"], lines[6]["competitors"]) << "another skill plays another match";
    EXPECT_EQ(before, readWholeFile(settings)) << "a batch at fixed levels leaves the settings file as it was";
}

TEST(Batch, AMatchOfAFixedLevelBatchReplaysAloneFromItsSeedAndLevel) {
    ScratchFolder scratch;
    const Output batch = football("--headless --summary-json --levels 6 --matches 2 --jobs 2 --seed 3 --settings " +
                                  scratch.path("batch.json"));
    ASSERT_EQ(0, batch.status);
    const std::vector<nlohmann::json> lines = parseLines(batch.text);
    ASSERT_EQ(2u, lines.size());
    const std::string alone = scratch.path("alone.json");
    {
        // Both level keys are set to 6 to recreate the progress the batch match started from. The
        // bot's default skill grows with the stored level, so another level would also change how
        // the bot plays.
        std::ofstream(alone) << R"({"TotalLevel": 6, "CurrentLevel": 6})";
    }
    const Output replay = football("--headless --autoplay --summary-json --seed " +
                                   std::to_string(lines[1]["seed"].get<uint64_t>()) + " --settings " + alone);
    ASSERT_EQ(0, replay.status);
    // Dropping everything up to the first newline leaves the second match's line with its own
    // newline, which is what the lone replay prints.
    EXPECT_EQ(withoutWallTimes(batch.text.substr(batch.text.find('\n') + 1)), withoutWallTimes(replay.text));
}

TEST(Batch, WithoutFixedLevelsTheLevelsCarryOverWhateverTheJobs) {
    ScratchFolder scratch;
    // Each run writes its progress back, so a shared file would start the second run at the levels
    // the first one reached.
    const std::string a = scratch.path("a.json"), b = scratch.path("b.json");
    const Output one = football("--headless --autoplay --summary-json --matches 3 --seed 1 --jobs 1 --settings " + a);
    const Output four = football("--headless --autoplay --summary-json --matches 3 --seed 1 --jobs 4 --settings " + b);
    ASSERT_EQ(0, one.status);
    ASSERT_EQ(0, four.status);
    EXPECT_EQ(withoutWallTimes(one.text), withoutWallTimes(four.text));
    const std::vector<nlohmann::json> lines = parseLines(four.text);
    ASSERT_EQ(3u, lines.size());
    for (size_t m = 1; m < lines.size(); ++m)
        EXPECT_EQ(lines[m - 1]["total_level"], lines[m]["start_level"]) << "match " << m << " starts where the last ended";
    EXPECT_NE(std::string::npos, readWholeFile(b).find("\"TotalLevel\": " + lines[2]["total_level"].dump()))
        << "and the run stores its progress, as in play";
}

TEST(Batch, TheLargestStoredLevelPlaysLikeAnyOther) {
    ScratchFolder scratch;
    const Output batch = football("--headless --summary-json --levels 2147483647 --matches 1 --jobs 2 --seed 4 --settings " +
                                  scratch.path("s.json"));
    ASSERT_EQ(0, batch.status);
    const std::vector<nlohmann::json> lines = parseLines(batch.text);
    ASSERT_EQ(1u, lines.size());
    // At the largest int there is no next level: adding one after a win would overflow, so the
    // level has to stay put here instead of rising as in the other batches.
    EXPECT_EQ(2147483647, lines[0]["start_level"].get<int>());
    EXPECT_EQ(2147483647, lines[0]["total_level"].get<int>()) << "won or lost, the stored level stays the largest int";
}

TEST(Batch, AReportThatCannotBeWrittenStopsTheBatchBeforeItsFirstMatch) {
    ScratchFolder scratch;
    // 16 levels x 1000 matches would be 16000 matches. Stderr is joined to stdout, so the exact
    // comparison below also fails on anything printed besides the one error.
    const Output out = football("--headless --levels 0-15 --matches 1000 --settings " + scratch.path("s.json") +
                                " --report " + scratch.path("missing/r.html") + " 2>&1");
    EXPECT_EQ(1, WEXITSTATUS(out.status));
    EXPECT_EQ("football: cannot write " + scratch.path("missing/r.html") + ": No such file or directory\n", out.text);
}

// The workers themselves, on jobs that finish out of order and send results larger than a pipe.
TEST(Workers, PassOnEveryResultInJobOrder) {
    for (const int workers : {1, 3, 8}) {
        SCOPED_TRACE(workers);
        std::vector<int> order;
        std::vector<std::string> results;
        const std::string problem = runOnWorkers(
            20, workers,
            [](int job) {
                // Makes later jobs finish first: jobs 0 to 4 sleep 0, 8, 6, 4 and 2 ms, and the
                // pattern repeats every five jobs.
                usleep(static_cast<useconds_t>((job * 7919) % 5) * 2000);
                // Job 0 returns an empty string, which must still be passed on as a result, and
                // job 19 returns 171000 bytes of 't'. A letter per job shows up any mixing of
                // results.
                return std::string(static_cast<size_t>(job) * 9000, static_cast<char>('a' + job));
            },
            [&](int job, const std::string& result) {
                // These vectors belong to the test's process, so the callback has to run there and
                // not in a worker.
                order.push_back(job);
                results.push_back(result);
            });
        EXPECT_EQ("", problem);
        ASSERT_EQ(20u, order.size());
        for (int job = 0; job < 20; ++job) {
            EXPECT_EQ(job, order[static_cast<size_t>(job)]);
            EXPECT_EQ(std::string(static_cast<size_t>(job) * 9000, static_cast<char>('a' + job)), results[static_cast<size_t>(job)]);
        }
    }
}

TEST(Workers, AWorkerThatDiesIsAClearErrorNotAHang) {
    int passedOn = 0;
    const std::string problem = runOnWorkers(
        12, 3,
        [](int job) {
            // SIGKILL can't be caught, so the worker gets no chance to report anything itself. It
            // ends the process that runs the job, which must therefore not be the test's own.
            if (job == 5) raise(SIGKILL);
            return std::to_string(job);
        },
        [&](int, const std::string&) { ++passedOn; });
    // Jobs count from 0 but the message counts matches from 1, so job 5 is match 6.
    EXPECT_NE(std::string::npos, problem.find("match 6")) << problem;
    EXPECT_NE(std::string::npos, problem.find("signal")) << problem;
    // Results go out in job order, so at most jobs 0 to 4 come before the lost one. Fewer is fine,
    // as the run may stop sooner.
    EXPECT_LE(passedOn, 5) << "nothing after the lost match is passed on as if it were whole";
}

TEST(BatchProgress, SaysDoneRateAndTimeLeft) {
    struct Case {
        int done, total;
        double elapsed;
        const char* line;
    };
    // With nothing done there is no rate, and with all done no time left. In the second case 412 /
    // 13 s is 31.7 a second, and the remaining 1588 take about 50 s. In the fourth, 99990 s is 27
    // h 46.5 min, shown as 46 min.
    const Case cases[] = {
        {0, 2000, 0.5, "0/2000 matches"},
        {412, 2000, 13.0, "412/2000 matches, 31.7 a second, about 50 s left"},
        {100, 2000, 10.0, "100/2000 matches, 10.0 a second, about 3 min 10 s left"},
        {10, 100000, 10.0, "10/100000 matches, 1.0 a second, about 27 h 46 min left"},
        {2000, 2000, 60.0, "2000/2000 matches, 33.3 a second"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.line, progressLine(c.done, c.total, c.elapsed));
}

// The progress line of a batch over a second: on a terminal (script(1) gives the program one),
// and never on a pipe.
TEST(BatchProgress, ShowsOnATerminalOnly) {
    ScratchFolder scratch;
    const std::string batch = std::string(FOOTBALL_BINARY) + " --headless --levels 0 --matches 16 --jobs 1 --seed 2 --settings " +
                              scratch.path("s.json");
    const Output piped = run(batch + " 2>&1");
    ASSERT_EQ(0, piped.status);
    EXPECT_EQ("", piped.text) << "nothing on stderr when it is no terminal";
    // script -e hands on the program's exit code and -c runs the quoted command. Only stdout goes
    // to /dev/null inside the quotes, so stderr stays on the terminal and reaches the pipe. The
    // single quotes require a scratch path without one.
    const Output terminal = run("script -qefc '" + batch + " >/dev/null' /dev/null");
    ASSERT_EQ(0, terminal.status) << terminal.text;
    // The comma matters: "0/16 matches" has none, so this needs a line drawn after at least one
    // match was done.
    EXPECT_NE(std::string::npos, terminal.text.find("/16 matches, ")) << terminal.text;
    EXPECT_NE(std::string::npos, terminal.text.find(" a second")) << terminal.text;
}

}  // namespace
