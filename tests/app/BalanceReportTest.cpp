// The balancing report's page and its files: the numbers it derives, the names it escapes, and
// files written whole or not at all, replacing a link rather than writing through it.
#include "app/BalanceReport.h"
#include "app/ReportFile.h"
#include "app/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

// A finished match's summary line, with the numbers the report reads.
std::string summary(const std::string& playerName, int level, double skill, int playerScore, int opponentScore) {
    nlohmann::ordered_json j;
    j["seed"] = 1;
    // Thirty points make the player the winner; below that the win goes to opponent0, whatever its
    // score.
    j["winner"] = playerScore >= 30 ? "player" : "opponent0";
    for (const char* id : {"player", "opponent0", "opponent1"}) {
        nlohmann::ordered_json c;
        c["name"] = std::string(id) == "player" ? playerName : "Joe";
        // The third competitor has a fixed score of 3, so tests vary only the first two.
        c["score"] = std::string(id) == "player" ? playerScore : std::string(id) == "opponent0" ? opponentScore : 3;
        for (const char* key : {"shots", "goals", "two_point_goals", "keeper_knock_overs", "keeper_blocks",
                                "obstacle_knockdowns", "pyramid_knockdowns", "target_knockdowns", "fever_balls"})
            c[key] = 2;
        // Negative on purpose: the page test expects 1.500, which shows that the sign is dropped
        // before averaging.
        c["wind"] = -1.5;
        j["competitors"][id] = c;
    }
    j["game_seconds"] = 100.0;
    j["version"] = "1.0.0";
    j["start_level"] = level;
    j["bot_skill"] = skill;
    return j.dump();
}

TEST(BalanceReport, WilsonIntervalsOfKnownCounts) {
    struct Case { int wins, matches; double low, high; };
    // The expected ends are those of the 95% Wilson interval, z = 1.96. For 0 of 10 the upper end
    // is 3.8416 / 13.8416 = 0.2775, and 10 of 10 mirrors it with 1 - 0.2775 = 0.7225.
    const Case cases[] = {{0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {81, 100, 0.7222, 0.8749}};
    for (const Case& c : cases) {
        const Interval i = wilsonInterval(c.wins, c.matches);
        // The table has four decimals, so the tolerance is half a unit of the last one.
        EXPECT_NEAR(c.low, i.low, 5e-5) << c.wins << "/" << c.matches;
        EXPECT_NEAR(c.high, i.high, 5e-5) << c.wins << "/" << c.matches;
    }
}

TEST(BalanceReport, SummariesLieBesideThePage) {
    EXPECT_EQ("out/r.jsonl", summariesPathFor("out/r.html"));
    EXPECT_EQ("r.jsonl", summariesPathFor("r.html"));
    // A name without an extension gets .jsonl appended rather than swapped in.
    EXPECT_EQ("report.jsonl", summariesPathFor("report"));
    // A leading dot starts the name and not an extension, as in std::filesystem, so nothing is cut
    // off.
    EXPECT_EQ(".html.jsonl", summariesPathFor(".html"));
}

TEST(BalanceReport, ThePageShowsEachLevelAndEscapesThePlayersName) {
    BalanceReport report({{0.25}, {0.75}}, "a <test> run");
    // Holds each character that HTML must escape, both kinds of quote included, and a non-ASCII
    // letter that has to come through unchanged.
    const std::string name = R"(<script>alert("x")</script> & 'Zoë')";
    // The first argument of add picks the series: two matches go to skill 0.25 at level 3 and one
    // to skill 0.75 at level 4.
    report.add(0, summary(name, 3, 0.25, 30, 12));
    report.add(0, summary(name, 3, 0.25, 20, 30));
    report.add(1, summary(name, 4, 0.75, 31, 29));
    const std::string page = report.page();
    // This searches the whole page, so the page's own markup may not hold a plain script tag
    // either.
    EXPECT_EQ(std::string::npos, page.find("<script>")) << "no text from a summary is markup";
    EXPECT_NE(std::string::npos, page.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;Zoë&#39;"));
    EXPECT_NE(std::string::npos, page.find("a &lt;test&gt; run"));
    EXPECT_EQ(std::string::npos, page.find("src=")) << "self-contained: nothing is loaded from elsewhere";
    // One win (30 to 12) and one loss (20 to 30) give 50.0.
    EXPECT_NE(std::string::npos, page.find(R"(data-series="0.25" data-level="3" data-stat="win_rate">50.0<)"));
    EXPECT_NE(std::string::npos, page.find(R"(data-series="0.75" data-level="4" data-stat="win_rate">100.0<)"));
    // The mean of 30 and 20 points.
    EXPECT_NE(std::string::npos, page.find(R"(data-series="0.25" data-level="3" data-stat="points_player">25.00<)"));
    EXPECT_NE(std::string::npos, page.find(R"(data-series="0.25" data-level="3" data-stat="wind">1.500<)")) << "its strength";
    // A margin is the player's score minus the opponent's: 20 - 30 = -10 here, and 31 - 29 = 2 for
    // the other series.
    EXPECT_NE(std::string::npos, page.find(R"(data-series="0.25" data-margin="-10" data-stat="margin_matches">1<)"));
    EXPECT_NE(std::string::npos, page.find(R"(data-series="0.75" data-margin="2" data-stat="margin_matches">1<)"));
    EXPECT_EQ(std::string::npos, page.find(R"(data-series="0.75" data-level="3")")) << "no row for a level it did not play";
    for (const char* plot : {"plot-win-rate", "plot-match-length", "plot-margins"})
        EXPECT_NE(std::string::npos, page.find(std::string("<svg id=\"") + plot + "\"")) << plot;
}

TEST(BalanceReport, WritesThePageAndTheLinesOnlyWhenFinished) {
    ScratchFolder scratch;
    const std::string html = scratch.path("r.html");
    BalanceReport report({{}}, "run");
    // An empty string means success; otherwise the text names the problem.
    ASSERT_EQ("", report.open(html));
    const std::string line = summary("You", 0, 0.25, 30, 10);
    report.add(0, line);
    // The match is already added at this point, so the page's path must stay free until finish.
    EXPECT_FALSE(std::filesystem::exists(html)) << "nothing half-written in the target's place";
    ASSERT_EQ("", report.finish());
    // The summary is stored exactly as it was passed in, with one newline after it.
    EXPECT_EQ(line + "\n", readWholeFile(scratch.path("r.jsonl")));
    EXPECT_EQ(report.page(), readWholeFile(html));
    size_t files = 0;
    // Each regular file adds one. The page and the summaries make 2, so a leftover temporary file
    // would make it 3.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.dir)) files += entry.is_regular_file();
    EXPECT_EQ(2u, files) << "no temporary file left";
}

TEST(ReportFile, ReplacesALinkInsteadOfWritingThroughIt) {
    ScratchFolder scratch;
    const std::string victim = scratch.path("victim.txt"), link = scratch.path("r.html");
    { std::ofstream(victim) << "keep me"; }
    // The output path is now a link to the victim, so a plain open for writing would overwrite the
    // victim's text.
    std::filesystem::create_symlink(victim, link);
    ReportFile file;
    ASSERT_EQ("", file.open(link));
    ASSERT_EQ("", file.write("page"));
    ASSERT_EQ("", file.commit());
    EXPECT_EQ("keep me", readWholeFile(victim));
    // The check looks at the path itself without following it: commit must have put a regular file
    // where the link was.
    EXPECT_FALSE(std::filesystem::is_symlink(link));
    EXPECT_EQ("page", readWholeFile(link));
}

TEST(ReportFile, SaysWhyAFileCannotBeMadeAndLeavesNothingBehind) {
    ScratchFolder scratch;
    // Kept apart from scratch so that the last check can demand an empty scratch folder.
    ScratchFolder nodes;  // a FIFO and a char device like /dev/null, made here
    ASSERT_EQ(0, mkfifo(nodes.path("fifo").c_str(), 0600));
    // Making a device node usually needs extra privileges, so a failure here drops that case
    // instead of failing the test.
    const bool haveDevice = mknod(nodes.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case { std::string path; const char* mentions; };
    // Each path fails for its own reason, and the message must name it: a missing parent folder, a
    // folder given by name or as a dot, and a node that is no regular file.
    std::vector<Case> cases = {
        {scratch.path("missing/r.html"), "No such file"},
        {scratch.dir.string(), "folder"},
        {scratch.path("."), "folder"},
        {nodes.path("fifo"), "not a regular file"},
    };
    if (haveDevice) cases.push_back({nodes.path("null"), "not a regular file"});
    for (const Case& c : cases) {
        ReportFile file;
        const std::string problem = file.open(c.path);
        EXPECT_NE(std::string::npos, problem.find(c.mentions)) << c.path << ": " << problem;
    }
    // A refused open must leave the special file as it was, neither removed nor replaced by a
    // regular one.
    EXPECT_TRUE(std::filesystem::is_fifo(nodes.path("fifo")));
    if (haveDevice) {
        EXPECT_TRUE(std::filesystem::is_character_file(nodes.path("null")));
    }
    {
        // The inner scope destroys the file object without a commit, which must remove what was
        // written so far.
        ReportFile dropped;
        ASSERT_EQ("", dropped.open(scratch.path("r.html")));
        ASSERT_EQ("", dropped.write("half"));
    }
    // Covers the refused opens above as well: none of them may leave a file in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.dir)) << "an uncommitted file is taken away";
}

}  // namespace
