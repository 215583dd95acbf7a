// The balancing report of a headless batch: one self-contained HTML page a designer can read,
// and beside it the batch's raw summaries as JSON lines (FILE.jsonl for FILE.html) for
// anything else to read.
//
// The page is built from those same summary lines. For each series of the batch (one per bot
// skill asked for) and each stored level a match started from, it shows: the player's win
// rate with a 95 % (Wilson) interval, every competitor's mean points, the mean match length,
// the player's shots per goal, and per match the keeper's saves of the player's shots, the
// player's knock-downs of each kind (keepers, walking obstacles, pyramids, targets), 2-point
// goals, fever balls and the wind's strength. Its plots are SVG the program writes itself:
// the win rate against the level for each skill, the match-length histogram and the
// distribution of final margins (the player's points less the best opponent's). Every number
// cell carries data-series, data-level and data-stat attributes, so a test can read the page.
// Every text from the summaries (the player's name) is escaped.
#pragma once

#include "app/ReportFile.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One line of the report: the matches played at one skill ("0.25"), or at a player's skill
// growing with the level (no skill).
struct ReportSeries {
    std::optional<double> skill;
};

struct ReportCell;

class BalanceReport {
public:
    BalanceReport(std::vector<ReportSeries> series, std::string runDescription);
    ~BalanceReport();

    // Makes the page and the summaries file (written only by finish); "" or why not.
    std::string open(const std::string& htmlPath);
    // One match's summary line, of series `series`.
    void add(int series, const std::string& summaryLine);
    // Writes the page and puts both files in place; "" or what went wrong.
    std::string finish();

    std::string page() const;

private:
    std::vector<ReportSeries> series_;
    std::string runDescription_;
    std::vector<std::map<int, ReportCell>> cells_;  // per series, by stored level
    std::string playerName_;
    std::string version_;
    int matches_ = 0;
    ReportFile pageFile_;
    ReportFile linesFile_;
    std::string linesProblem_;  // the first failed write of a summary line
};

// FILE.jsonl beside FILE.html (any other name gets ".jsonl" added).
std::string summariesPathFor(const std::string& htmlPath);

// The 95 % Wilson score interval of `wins` out of `matches`, as fractions.
struct Interval {
    double low = 0;
    double high = 0;
};
Interval wilsonInterval(int wins, int matches);
