// The program's command line: good options, and one clear error for everything else.
#include "app/CommandLine.h"
#include "app/Version.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Values come in both spellings, as a separate argument and after an equals sign as in
// --frames=600.
TEST(CommandLine, ReadsEveryOption) {
    // Every option but --headless, which rules out --screenshot.
    const ParseResult r = parseCommandLine({"--scene", "2", "--autoplay", "--matches", "3", "--seed", "42",
                                            "--settings", "/tmp/s.json", "--frames=600", "--screenshot", "a.png",
                                            "--trace", "--summary-json", "--font", "/f.ttf", "--samples", "2",
                                            "--bot-skill", "0.8"});
    // An empty options means the arguments were refused and error says why. This must stop the
    // test, because the next line dereferences it.
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    EXPECT_EQ("2", o.scene);
    EXPECT_TRUE(o.autoplay && o.trace && o.summaryJson);
    EXPECT_FALSE(o.headless);
    const ParseResult headless = parseCommandLine({"--headless", "--frames", "5"});
    ASSERT_TRUE(headless.options) << headless.error;
    EXPECT_TRUE(headless.options->headless);
    EXPECT_EQ(3, o.matches);
    EXPECT_EQ(42u, *o.seed);
    EXPECT_EQ("/tmp/s.json", o.settingsPath);
    EXPECT_EQ(600, o.frames);
    EXPECT_EQ("a.png", o.screenshotPath);
    EXPECT_EQ("/f.ttf", o.fontPath);
    EXPECT_EQ(2, o.samples);
    // One skill is still stored as a list, here of one element, the same form a batch with several
    // skills uses.
    EXPECT_EQ(std::vector<double>{0.8}, o.botSkills);
    const ParseResult record = parseCommandLine({"--headless", "--autoplay", "--record", "r.jsonl"});
    ASSERT_TRUE(record.options) << record.error;
    EXPECT_EQ("r.jsonl", record.options->recordPath);
    // Parsed apart from --record, since the two together are refused.
    const ParseResult replay = parseCommandLine({"--replay", "r.jsonl", "--headless", "--trace", "--frames", "9"});
    ASSERT_TRUE(replay.options) << replay.error;
    EXPECT_EQ("r.jsonl", replay.options->replayPath);
}

TEST(CommandLine, DefaultsWithoutArguments) {
    const ParseResult r = parseCommandLine({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(1, r.options->matches);
    // No frame limit given. -1 can't be mistaken for a request, as --frames 0 is already an error.
    EXPECT_EQ(-1, r.options->frames);
    // An empty optional keeps "not given" apart from any number the user could type.
    EXPECT_FALSE(r.options->seed);
    EXPECT_FALSE(r.options->samples) << "left to the renderer";
    EXPECT_TRUE(r.options->botSkills.empty()) << "none given: a player's skill, growing with the stored level";
}

TEST(CommandLine, RejectsBadInputWithOneMessage) {
    // The arguments and a piece of text the error must contain: the option at fault, the value as
    // typed, the option it clashes with or is missing, or the limit that was passed.
    struct Case { std::vector<std::string> args; const char* mentions; };
    // Conflicts are refused whichever option comes first, as the two --screenshot cases show. The
    // limit applies to the product of levels, matches and skills: 0-999 with 100000 matches makes
    // 100000000, above 10000000. The next case has 2147483648 levels, one more than an int holds,
    // and its full product is close to 2^63, so the count must not wrap round to something small.
    const std::vector<Case> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "12x"},
        {{"--matches", "-1"}, "--matches"},
        {{"--seed", "minus"}, "minus"},
        {{"--seed", "-5"}, "-5"},
        {{"--headless=yes"}, "--headless"},
        {{"--scene", ""}, "--scene"},
        {{"stray"}, "stray"},
        {{"--headless", "--screenshot", "x.png"}, "--screenshot"},
        {{"--screenshot=x.png", "--headless"}, "--headless"},
        {{"--samples", "3"}, "--samples"},
        {{"--samples", "-1"}, "-1"},
        {{"--samples=many"}, "many"},
        {{"--headless", "--samples", "4"}, "--headless"},
        {{"--bot-skill", "1.5"}, "1.5"},
        {{"--bot-skill", "-0.1"}, "-0.1"},
        {{"--bot-skill", "nan"}, "nan"},
        {{"--bot-skill=good"}, "good"},
        {{"--bot-skill", "0.2,"}, "0.2,"},
        {{"--bot-skill", "0.2,1.5"}, "0.2,1.5"},
        {{"--headless", "--bot-skill", "0.2,0.5"}, "--levels"},  // several skills: a batch at fixed levels
        {{"--levels", "5-3"}, "5-3"},
        {{"--levels", "-1"}, "-1"},
        {{"--levels", "3-"}, "3-"},
        {{"--levels", "x"}, "x"},
        {{"--levels", "2"}, "--headless"},
        {{"--report", "r.html"}, "--headless"},
        {{"--headless", "--scene", "Menu", "--report", "r.html"}, "Menu"},
        {{"--headless", "--report", ""}, "--report"},
        {{"--jobs", "0"}, "--jobs"},
        {{"--jobs", "many"}, "many"},
        {{"--headless", "--levels", "0-999", "--matches", "100000"}, "10000000"},
        {{"--headless", "--levels", "0-2147483647", "--matches", "2147483647", "--bot-skill", "0.1,0.2"}, "10000000"},
        {{"--record", ""}, "--record"},
        {{"--replay"}, "--replay"},
        {{"--record", "a.jsonl", "--replay", "b.jsonl"}, "together"},
        {{"--headless", "--record", "a.jsonl", "--matches", "2"}, "--matches"},
        {{"--replay", "a.jsonl", "--seed", "3"}, "--seed"},
        {{"--replay", "a.jsonl", "--settings=s.json"}, "--settings"},
        {{"--replay", "a.jsonl", "--headless", "--autoplay"}, "--autoplay"},
        {{"--scene", "2", "--replay", "a.jsonl"}, "--scene"},
        {{"--replay", "a.jsonl", "--reward", "1"}, "--reward"},
        {{"--headless", "--record", "a.jsonl", "--levels", "0-3"}, "--levels"},
        {{"--replay", "a.jsonl", "--headless", "--report", "r.html"}, "--report"},
    };
    for (const auto& c : cases) {
        const ParseResult r = parseCommandLine(c.args);
        // The first argument labels a failure, so each case needs at least one.
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(std::string::npos, r.error.find(c.mentions)) << r.error;
        // The error text carries no newline, not even at its end.
        EXPECT_EQ(std::string::npos, r.error.find('\n')) << "one line";
    }
}

TEST(CommandLine, ReadsABatchAtFixedLevels) {
    const ParseResult r = parseCommandLine({"--headless", "--levels", "0-15", "--bot-skill", "0.2,0.5,1",
                                            "--matches", "40", "--jobs", "6", "--report", "out/r.html"});
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    ASSERT_TRUE(o.levels);
    EXPECT_EQ(0, o.levels->first);
    // The range includes both ends, so 0-15 means 16 levels.
    EXPECT_EQ(15, o.levels->last);
    // The order given is kept, and a whole number such as 1 is a valid skill, the upper end of the
    // range: 1.5 is refused.
    EXPECT_EQ((std::vector<double>{0.2, 0.5, 1}), o.botSkills);
    EXPECT_EQ(0.2, firstBotSkill(o));
    EXPECT_EQ(6, o.jobs);
    EXPECT_EQ("out/r.html", o.reportPath);
    // --autoplay was not among the arguments; --levels with --headless turns it on.
    EXPECT_TRUE(o.autoplay) << "a batch is played by the bot";

    const ParseResult one = parseCommandLine({"--headless", "--levels=7"});
    ASSERT_TRUE(one.options) << one.error;
    // A single number is a range whose two ends are equal, so code that walks from first to last
    // needs no special case.
    EXPECT_EQ(7, one.options->levels->first);
    EXPECT_EQ(7, one.options->levels->last);
    // 0 is free to stand for the default because --jobs 0 is refused on the command line.
    EXPECT_EQ(0, one.options->jobs) << "default: one worker per core";
}

TEST(CommandLine, VersionPrintsTheBuildsVersionAndExitsZero) {
    const std::string version = programVersion();
    // With start position 0, rfind looks at the beginning of the text only, so the result is 0
    // just when the version starts with "1.".
    EXPECT_EQ(0u, version.rfind("1.", 0)) << version;
    FILE* pipe = popen((std::string(FOOTBALL_BINARY) + " --version").c_str(), "r");
    // Reading from a null pipe would crash the test program, so the test stops here if the command
    // could not be started.
    ASSERT_NE(nullptr, pipe);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, pipe)) out += buf;
    // The output has been read to its end by now, so the program is not cut off while writing. A
    // zero wait status means a normal exit with code 0.
    EXPECT_EQ(0, pclose(pipe));
    // Compared whole, so any further line on stdout fails the test. The version comes from
    // programVersion() in the test's own build, which ties the binary to the same build version.
    EXPECT_EQ("football " + version + "\n", out);
}

}  // namespace
