/*
 * Boils the JSON summaries of many matches down to one HTML page with inline SVG plots and tables,
 * and keeps the summary lines in a .jsonl file next to it. The order of calls is open(), then
 * add() for each match, then finish(). add() writes its line out and sums the match into the
 * ReportCell of its series and stored level; finish() has page() draw everything from those cells,
 * so a single match is not looked at again. File problems come back as strings, empty for success,
 * while a malformed summary throws from the JSON library.
 */
#include "app/BalanceReport.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

using Json = nlohmann::json;

// The matches of one series at one stored level, summed as they come in.
struct ReportCell {
    // Rates and means divide by this without a check. That holds because add() makes a cell only
    // to tally a match into it straight away, so a cell that is drawn has at least 1.
    int matches = 0;
    int wins = 0;
    std::array<long long, 3> points{};  // player, opponent 0, opponent 1
    double seconds = 0;
    // From here on the player's own counts; the opponents are only in `points`.
    long long shots = 0, goals = 0, saves = 0;
    long long keeperKnockOvers = 0, obstacles = 0, pyramids = 0, targets = 0;
    long long twoPointGoals = 0, feverBalls = 0;
    double windStrength = 0;      // summed |wind|
    // An ordered map, since margins can be negative and their range is not known until all matches
    // are in; binRange and binCounts turn it into a dense row later.
    std::map<int, int> margins;   // final margin: matches
    std::map<int, int> lengths;   // match length's bin: matches
};

namespace {

// The keys under "competitors" in a summary. Their order is the order of ReportCell::points, and
// so of the three points columns.
constexpr const char* kCompetitors[] = {"player", "opponent0", "opponent1"};
constexpr double kLengthBinSeconds = 20;
constexpr const char* kSeriesColours[] = {"#1f6fd1", "#d1491f", "#2a9d4b", "#8e44ad", "#c99a00", "#17a2b8", "#6c757d"};

// Makes text fit for both element content and quoted attributes, hence the two quote characters.
// It works on the raw text one character at a time, so the "&" of an entity it has just written is
// not escaped again; text that is already escaped would be. Bytes of multi-byte UTF-8 characters
// pass through unchanged.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// A result longer than the buffer is cut at 63 characters rather than overrunning it.
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Wraps round after the last colour: with seven colours, series 7 gets the colour of series 0
// again.
std::string colourOf(size_t series) { return kSeriesColours[series % std::size(kSeriesColours)]; }

// "player", or the skill as the summaries write it ("0.25").
std::string seriesKey(const ReportSeries& s) { return s.skill ? Json(*s.skill).dump() : "player"; }

// Plain text, not escaped: svgText escapes what it is given, and code that builds other markup has
// to call escaped() on it.
std::string seriesLabel(const ReportSeries& s) {
    return s.skill ? "bot skill " + seriesKey(s) : "a player's skill (grows with the level)";
}

// A missing key counts as 0, so summaries without some counter still add up; a key that is there
// must hold a number, or the library throws.
long long countOf(const Json& competitor, const char* key) { return competitor.value(key, 0LL); }

// The player's points less the best opponent's: above 0 a win.
int finalMargin(const Json& summary) {
    // With 7 points for the player and 4 and 9 for the opponents this gives 7 - 9 = -2. A draw
    // with the better opponent gives 0. A missing competitor or score throws.
    const Json& c = summary.at("competitors");
    return c.at("player").at("score").get<int>() -
           std::max(c.at("opponent0").at("score").get<int>(), c.at("opponent1").at("score").get<int>());
}

// Adds one match to the running sums. Scores and the match length are required and throw when
// missing; the player's counters and the wind fall back to 0.
void tally(ReportCell& cell, const Json& summary) {
    const Json& c = summary.at("competitors");
    const Json& player = c.at("player");
    ++cell.matches;
    // Wins follow the summary's own "winner", not the sign of the margin. A missing or null winner
    // compares unequal and counts as no win.
    if (summary.value("winner", Json()) == "player") ++cell.wins;
    for (size_t i = 0; i < 3; ++i) cell.points[i] += c.at(kCompetitors[i]).at("score").get<long long>();
    const double seconds = summary.at("game_seconds").get<double>();
    cell.seconds += seconds;
    // A bin includes its lower edge: 137 s / 20 = 6.85 goes to bin 6 (120 to 140 s), and exactly
    // 140 s goes to bin 7.
    ++cell.lengths[static_cast<int>(std::floor(seconds / kLengthBinSeconds))];
    cell.shots += countOf(player, "shots");
    cell.goals += countOf(player, "goals");
    cell.saves += countOf(player, "keeper_blocks");
    cell.keeperKnockOvers += countOf(player, "keeper_knock_overs");
    cell.obstacles += countOf(player, "obstacle_knockdowns");
    cell.pyramids += countOf(player, "pyramid_knockdowns");
    cell.targets += countOf(player, "target_knockdowns");
    cell.twoPointGoals += countOf(player, "two_point_goals");
    cell.feverBalls += countOf(player, "fever_balls");
    // The sign is only the wind's direction. Without fabs, winds of -0.3 and 0.3 would average to
    // 0 instead of 0.3.
    cell.windStrength += std::fabs(player.value("wind", 0.0));
    ++cell.margins[finalMargin(summary)];
}

double perMatch(long long total, int matches) { return matches > 0 ? static_cast<double>(total) / matches : 0; }

// One column of a level's row: its heading and how its number is read off the cell.
struct Column {
    // Written as the data-stat attribute of the cells without escaping, so keep to plain
    // identifiers. levelTable also looks for "points_player" by this name.
    const char* stat;
    const char* heading;
    int decimals;
    // A plain function pointer, so the lambdas in columns() cannot capture anything; a column has
    // to work from the cell alone.
    double (*value)(const ReportCell&);
};

// The one list behind both the heading row and the body rows of levelTable, so a column added here
// appears in both in the same place. It is built on the first call and shared afterwards. Shots
// per goal shows 0 when there was no goal to divide by.
const std::vector<Column>& columns() {
    static const std::vector<Column> all = {
        {"matches", "Matches", 0, [](const ReportCell& c) { return double(c.matches); }},
        {"win_rate", "Win rate %", 1, [](const ReportCell& c) { return 100.0 * c.wins / c.matches; }},
        {"win_low", "95 % from", 1, [](const ReportCell& c) { return 100.0 * wilsonInterval(c.wins, c.matches).low; }},
        {"win_high", "to", 1, [](const ReportCell& c) { return 100.0 * wilsonInterval(c.wins, c.matches).high; }},
        {"points_player", "Points: player", 2, [](const ReportCell& c) { return perMatch(c.points[0], c.matches); }},
        {"points_opponent0", "Points: red", 2, [](const ReportCell& c) { return perMatch(c.points[1], c.matches); }},
        {"points_opponent1", "Points: yellow", 2, [](const ReportCell& c) { return perMatch(c.points[2], c.matches); }},
        {"match_seconds", "Match length s", 1, [](const ReportCell& c) { return c.seconds / c.matches; }},
        {"shots_per_goal", "Shots per goal", 2,
         [](const ReportCell& c) { return c.goals > 0 ? double(c.shots) / double(c.goals) : 0.0; }},
        {"keeper_saves", "Keeper saves", 2, [](const ReportCell& c) { return perMatch(c.saves, c.matches); }},
        {"keeper_knock_overs", "Keepers knocked over", 2,
         [](const ReportCell& c) { return perMatch(c.keeperKnockOvers, c.matches); }},
        {"obstacle_knockdowns", "Obstacles knocked down", 2,
         [](const ReportCell& c) { return perMatch(c.obstacles, c.matches); }},
        {"pyramid_knockdowns", "Pyramids brought down", 2,
         [](const ReportCell& c) { return perMatch(c.pyramids, c.matches); }},
        {"target_knockdowns", "Targets knocked down", 2, [](const ReportCell& c) { return perMatch(c.targets, c.matches); }},
        {"two_point_goals", "2-point goals", 2, [](const ReportCell& c) { return perMatch(c.twoPointGoals, c.matches); }},
        {"fever_balls", "Fever balls", 2, [](const ReportCell& c) { return perMatch(c.feverBalls, c.matches); }},
        {"wind", "Wind strength", 3, [](const ReportCell& c) { return c.windStrength / c.matches; }},
    };
    return all;
}

// --- SVG, drawn here: axes, polylines, bars and their labels ---

struct Plot {
    // Sizes are in viewBox units, not screen pixels: the style sheet stretches the plot to the
    // width of its container. The margins leave room for the titles and tick labels.
    double width = 720, height = 340;
    double left = 56, right = 16, top = 34, bottom = 52;
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;  // data range

    // Maps a data value to a position between the margins. By default 720 - 56 - 16 = 648 units
    // are left for the data, so 0.5 in a range of 0 to 1 lands at 56 + 324 = 380. The ends of each
    // range must differ, or this divides by zero.
    double x(double v) const { return left + (v - x0) / (x1 - x0) * (width - left - right); }
    // SVG's y grows downwards, so the value is taken off the bottom edge: y0 maps to 340 - 52 =
    // 288 and y1 to `top`.
    double y(double v) const { return height - bottom - (v - y0) / (y1 - y0) * (height - top - bottom); }
};

// Escapes `text` itself, so pass it raw. `anchor` and `extra` go into the tag as they are and must
// already be valid markup.
std::string svgText(double x, double y, const std::string& text, const char* anchor = "middle", const char* extra = "") {
    return "<text x=\"" + fixed(x, 1) + "\" y=\"" + fixed(y, 1) + "\" text-anchor=\"" + anchor + "\" " + extra + ">" +
           escaped(text) + "</text>";
}

std::string svgLine(double xa, double ya, double xb, double yb, const std::string& style) {
    return "<line x1=\"" + fixed(xa, 1) + "\" y1=\"" + fixed(ya, 1) + "\" x2=\"" + fixed(xb, 1) + "\" y2=\"" +
           fixed(yb, 1) + "\" " + style + "/>";
}

// Leaves the svg element open for the caller to fill; each plot adds the closing tag at its end.
// `id` is not escaped, and the page's style sheet refers to one of them.
std::string svgOpen(const Plot& p, const std::string& id, const std::string& title) {
    return "<svg id=\"" + id + "\" class=\"plot\" viewBox=\"0 0 " + fixed(p.width, 0) + " " + fixed(p.height, 0) +
           "\" role=\"img\" aria-label=\"" + escaped(title) + "\" xmlns=\"http://www.w3.org/2000/svg\">" +
           svgText(p.width / 2, 20, title, "middle", "class=\"title\"");
}

// The frame, horizontal grid lines with their values, and the axis titles.
std::string svgAxes(const Plot& p, int yTicks, const std::string& yUnit, const std::string& xTitle, const std::string& yTitle) {
    // `yTicks` is the number of gaps between grid lines, so one more line than that is drawn, and
    // it must be above 0. The win-rate plot's 5 gaps up to 100 give 0, 20, 40, 60, 80 and 100.
    std::string out;
    for (int t = 0; t <= yTicks; ++t) {
        const double v = p.y0 + (p.y1 - p.y0) * t / yTicks;
        out += svgLine(p.left, p.y(v), p.width - p.right, p.y(v), "class=\"grid\"");
        out += svgText(p.left - 6, p.y(v) + 4, fixed(v, 0) + yUnit, "end");
    }
    // Drawn after the grid, so that the axis covers the lowest grid line.
    out += svgLine(p.left, p.y(p.y0), p.width - p.right, p.y(p.y0), "class=\"axis\"");
    out += svgLine(p.left, p.y(p.y0), p.left, p.y(p.y1), "class=\"axis\"");
    out += svgText((p.left + p.width - p.right) / 2, p.height - 10, xTitle);
    // Moved first and then rotated, so the title turns about its own anchor and reads upwards,
    // centred on the plot's height.
    out += "<text transform=\"translate(14 " + fixed((p.top + p.height - p.bottom) / 2, 1) +
           ") rotate(-90)\" text-anchor=\"middle\">" + escaped(yTitle) + "</text>";
    return out;
}

// A round step for about `ticks` grid lines up to `most`: 1, 2 or 5 times a power of ten.
double roundStep(double most, int ticks) {
    // The floor of 1 keeps the logarithm below away from zero. For a most of 14 and 4 ticks, raw
    // is 3.5 and power is 1; 1 and 2 are too small, so the step is 5.
    const double raw = std::max(most, 1.0) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (m * power >= raw) return m * power;
    // Reached when raw lies above 5 powers: a most of 37 over 4 ticks gives raw 9.25, and the step
    // becomes 10.
    return 10 * power;
}

// The series' colours and names, in a row under the plot's title.
std::string svgLegendRow(const std::vector<ReportSeries>& series, const Plot& p) {
    // The swatches span y 31 to 41, which is why plots with a legend raise `top` to 52.
    std::string out;
    double x = p.left;
    for (size_t s = 0; s < series.size(); ++s) {
        const std::string label = seriesLabel(series[s]);
        out += "<rect x=\"" + fixed(x, 1) + "\" y=\"31\" width=\"12\" height=\"10\" fill=\"" + colourOf(s) + "\"/>";
        out += svgText(x + 17, 40, label, "start");
        // An estimate of the label's width, as the text cannot be measured here: 7 units a byte
        // plus 40 for the swatch and gap. "bot skill 0.25" with its 14 characters moves on by 138.
        // The row does not wrap.
        x += 40 + 7.0 * static_cast<double>(label.size());
    }
    return out;
}

// Grouped bars: for each bin (its label), one bar per series, of height `counts[s][bin]`.
std::string svgBars(const std::string& id, const std::string& title, const std::vector<std::string>& binLabels,
                    const std::vector<std::vector<int>>& counts, const std::vector<ReportSeries>& series,
                    const std::string& xTitle, double width) {
    // Starts at 1 so that the y axis keeps some height even when all counts are 0.
    int most = 1;
    for (const auto& c : counts)
        for (const int n : c) most = std::max(most, n);
    Plot p;
    p.width = width;
    p.top = 52;
    p.x0 = 0;
    p.x1 = static_cast<double>(std::max<size_t>(binLabels.size(), 1));
    const double step = roundStep(most, 4);
    // Rounds the top of the axis up to a whole step, so no bar rises above the last grid line: a
    // most of 14 with step 5 gives 3 ticks and a top of 15.
    const int ticks = static_cast<int>(std::ceil(most / step));
    p.y1 = step * ticks;
    std::string out = svgOpen(p, id, title) + svgAxes(p, ticks, "", xTitle, "matches");
    const double slot = p.x(1) - p.x(0);
    // The bars of a bin share 80 % of its slot, leaving a tenth free on either side. Four bins in
    // a width of 720 have slots of 162, so two series get bars 64.8 wide.
    const double barWidth = slot * 0.8 / static_cast<double>(std::max<size_t>(series.size(), 1));
    // Allows roughly 60 units for each label: 30 bins in a width of 720 give 1800 / 720 = 2 after
    // integer division, so every second bin is labelled.
    const size_t labelEvery = std::max<size_t>(1, binLabels.size() * 60 / static_cast<size_t>(width));
    for (size_t b = 0; b < binLabels.size(); ++b) {
        for (size_t s = 0; s < series.size(); ++s) {
            // `counts` needs a row for each series and, in it, an entry for each label. binCounts
            // guarantees this when the labels run over the same low and high.
            const int n = counts[s][b];
            if (n == 0) continue;
            const double left = p.x(static_cast<double>(b)) + slot * 0.1 + barWidth * static_cast<double>(s);
            // A rect is placed by its top edge, so it starts at the count's position and reaches
            // down to the zero line. The nested title element is what a browser shows on hovering.
            out += "<rect class=\"bar\" x=\"" + fixed(left, 1) + "\" y=\"" + fixed(p.y(n), 1) + "\" width=\"" +
                   fixed(barWidth, 1) + "\" height=\"" + fixed(p.y(0) - p.y(n), 1) + "\" fill=\"" + colourOf(s) +
                   "\"><title>" + escaped(seriesLabel(series[s]) + ", " + binLabels[b] + ": " + std::to_string(n)) +
                   "</title></rect>";
        }
        if (b % labelEvery == 0) out += svgText(p.x(b + 0.5), p.y(0) + 16, binLabels[b]);
    }
    return out + svgLegendRow(series, p) + "</svg>";
}

}  // namespace

Interval wilsonInterval(int wins, int matches) {
    // Nothing is known without matches, so the interval is the whole range; this also avoids
    // dividing by zero.
    if (matches <= 0) return {0, 1};
    constexpr double z = 1.959963984540054;  // the 97.5th percentile of the normal distribution
    const double n = matches;
    const double p = wins / n;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    // In exact arithmetic the ends stay within 0 and 1; the clamps catch rounding at 0 wins or all
    // wins.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// "out/report.html" gives "out/report.jsonl"; other names just get the ending added, so
// "report.htm" gives "report.htm.jsonl". The match is case-sensitive, and a path that is nothing
// but ".html" is not shortened.
std::string summariesPathFor(const std::string& htmlPath) {
    const std::string ending = ".html";
    if (htmlPath.size() > ending.size() && htmlPath.compare(htmlPath.size() - ending.size(), ending.size(), ending) == 0)
        return htmlPath.substr(0, htmlPath.size() - ending.size()) + ".jsonl";
    return htmlPath + ".jsonl";
}

// cells_ takes its size from series_, since the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so series_ has to be declared before cells_.
BalanceReport::BalanceReport(std::vector<ReportSeries> series, std::string runDescription)
    : series_(std::move(series)), runDescription_(std::move(runDescription)), cells_(series_.size()) {}

// Defined here because destroying cells_ needs the full ReportCell, which only this file defines.
BalanceReport::~BalanceReport() = default;

// Opens both outputs before any match is played into them, so a bad path shows up at once. Returns
// the first problem, or an empty string.
std::string BalanceReport::open(const std::string& htmlPath) {
    if (std::string problem = pageFile_.open(htmlPath); !problem.empty()) return problem;
    return linesFile_.open(summariesPathFor(htmlPath));
}

// `series` is an index into the series given to the constructor and is not checked. There is no
// locking around the shared sums and the file, so calls must not overlap.
void BalanceReport::add(int series, const std::string& summaryLine) {
    // The first write problem is kept and stops further writing, but the tallying goes on;
    // finish() reports it.
    if (linesProblem_.empty()) linesProblem_ = linesFile_.write(summaryLine + "\n");
    const Json summary = Json::parse(summaryLine);
    // The name and the version come from the first summary that has one; later ones are not
    // compared with it.
    if (playerName_.empty()) playerName_ = summary.at("competitors").at("player").value("name", "");
    if (version_.empty()) version_ = summary.value("version", "");
    // operator[] makes the level's cell on its first match. A summary without "start_level" counts
    // as level 0.
    tally(cells_[static_cast<size_t>(series)][summary.value("start_level", 0)], summary);
    ++matches_;
}

// Commits nothing if a summary line could not be written or the page fails to write. The page is
// committed last, so it is not committed when the lines it was drawn from could not be.
std::string BalanceReport::finish() {
    if (!linesProblem_.empty()) return linesProblem_;
    if (std::string problem = pageFile_.write(page()); !problem.empty()) return problem;
    if (std::string problem = linesFile_.commit(); !problem.empty()) return problem;
    return pageFile_.commit();
}

namespace {

std::string winRatePlot(const std::vector<ReportSeries>& series, const std::vector<std::map<int, ReportCell>>& cells) {
    Plot p;
    p.top = 52;
    p.y1 = 100;
    // The range covers the levels of all series, so they share one x axis. `any` lets the first
    // level found set both ends; otherwise a batch at levels 5 to 8 would be stretched down to 0.
    int first = 0, last = 0;
    bool any = false;
    for (const auto& byLevel : cells)
        for (const auto& [level, cell] : byLevel) {
            first = any ? std::min(first, level) : level;
            last = any ? std::max(last, level) : level;
            any = true;
        }
    // Half a level of room on each side keeps the outer points off the frame and gives a single
    // level a range of 1 instead of 0, which Plot::x could not divide by.
    p.x0 = first - 0.5;
    p.x1 = last + 0.5;
    std::string out = svgOpen(p, "plot-win-rate", "The player's win rate by stored level (95 % intervals)") +
                      svgAxes(p, 5, " %", "stored level at the start of the match", "win rate");
    // Thins the labels out on long ranges: levels 0 to 40 give 41 / 16 = 2, so every second level
    // is labelled.
    const int labelEvery = std::max(1, (last - first + 1) / 16);
    for (int level = first; level <= last; level += labelEvery) out += svgText(p.x(level), p.y(0) + 16, std::to_string(level));
    for (size_t s = 0; s < series.size(); ++s) {
        // Gathered while the points are drawn. The map is ordered by level, so the line runs from
        // left to right; it joins neighbouring levels that were played, across any gap.
        std::string points;
        for (const auto& [level, cell] : cells[s]) {
            // The interval is in fractions and the axis in percent, hence the factor of 100 below.
            const Interval ci = wilsonInterval(cell.wins, cell.matches);
            const double rate = 100.0 * cell.wins / cell.matches;
            out += svgLine(p.x(level), p.y(100 * ci.low), p.x(level), p.y(100 * ci.high),
                           "stroke=\"" + colourOf(s) + "\" stroke-width=\"1.5\" opacity=\"0.6\"");
            out += "<circle class=\"point\" cx=\"" + fixed(p.x(level), 1) + "\" cy=\"" + fixed(p.y(rate), 1) +
                   "\" r=\"3.5\" fill=\"" + colourOf(s) + "\"><title>" +
                   escaped(seriesLabel(series[s]) + ", level " + std::to_string(level) + ": " + fixed(rate, 1) + " %") +
                   "</title></circle>";
            points += fixed(p.x(level), 1) + "," + fixed(p.y(rate), 1) + " ";
        }
        out += "<polyline class=\"series\" fill=\"none\" stroke=\"" + colourOf(s) + "\" stroke-width=\"2\" points=\"" +
               points + "\"/>";
    }
    return out + svgLegendRow(series, p) + "</svg>";
}

// The bins of `key` over every series: from the lowest to the highest seen, none left out.
std::pair<int, int> binRange(const std::vector<std::map<int, ReportCell>>& cells, std::map<int, int> ReportCell::*key) {
    // `key` chooses between ReportCell's lengths and margins. With no matches at all the result is
    // 0 to 0, a single empty bin, so the code that follows still has something to draw.
    int low = 0, high = 0;
    bool any = false;
    for (const auto& byLevel : cells)
        for (const auto& entry : byLevel)
            for (const auto& bin : entry.second.*key) {
                low = any ? std::min(low, bin.first) : bin.first;
                high = any ? std::max(high, bin.first) : bin.first;
                any = true;
            }
    return {low, high};
}

std::vector<std::vector<int>> binCounts(const std::vector<std::map<int, ReportCell>>& cells,
                                        std::map<int, int> ReportCell::*key, int low, int high) {
    // Sums the bins over all levels of each series into rows of equal length. `low` and `high`
    // must come from binRange for the same cells and key, as the index is not checked: with a low
    // of -3, margin -1 goes to index 2.
    std::vector<std::vector<int>> counts(cells.size(), std::vector<int>(static_cast<size_t>(high - low + 1), 0));
    for (size_t s = 0; s < cells.size(); ++s)
        for (const auto& entry : cells[s])
            for (const auto& [bin, n] : entry.second.*key) counts[s][static_cast<size_t>(bin - low)] += n;
    return counts;
}

std::string marginTable(const std::vector<ReportSeries>& series, const std::vector<std::vector<int>>& counts, int low) {
    std::string out = "<table id=\"margins\"><thead><tr><th>Final margin</th>";
    for (const ReportSeries& s : series) out += "<th>" + escaped(seriesLabel(s)) + "</th>";
    out += "</tr></thead><tbody>";
    for (size_t b = 0; b < (counts.empty() ? 0 : counts[0].size()); ++b) {
        bool any = false;
        for (const auto& c : counts) any = any || c[b] > 0;
        // A margin that no series reached is left out of the table, while the bar plot keeps its
        // empty slot so that the axis stays even.
        if (!any) continue;
        const int margin = low + static_cast<int>(b);
        out += "<tr><th>" + std::string(margin > 0 ? "+" : "") + std::to_string(margin) + "</th>";
        for (size_t s = 0; s < series.size(); ++s)
            out += "<td data-series=\"" + escaped(seriesKey(series[s])) + "\" data-margin=\"" + std::to_string(margin) +
                   "\" data-stat=\"margin_matches\">" + std::to_string(counts[s][b]) + "</td>";
        out += "</tr>";
    }
    return out + "</tbody></table>";
}

std::string levelTable(const ReportSeries& s, const std::map<int, ReportCell>& byLevel, const std::string& playerName) {
    std::string out = "<table class=\"levels\" data-series=\"" + escaped(seriesKey(s)) + "\"><thead><tr><th>Level</th>";
    for (const Column& c : columns()) {
        // The cast to std::string makes this compare the text; two const char pointers would
        // compare addresses. Only the player's column takes the name from the summaries.
        const std::string heading =
            std::string(c.stat) == "points_player" && !playerName.empty() ? "Points: " + playerName : c.heading;
        out += "<th>" + escaped(heading) + "</th>";
    }
    out += "</tr></thead><tbody>";
    for (const auto& [level, cell] : byLevel) {
        out += "<tr data-level=\"" + std::to_string(level) + "\"><th>" + std::to_string(level) + "</th>";
        // The data attributes name the series, level and figure of each value, so a script can
        // pick one out without relying on column positions.
        for (const Column& c : columns())
            out += "<td data-series=\"" + escaped(seriesKey(s)) + "\" data-level=\"" + std::to_string(level) +
                   "\" data-stat=\"" + c.stat + "\">" + fixed(c.value(cell), c.decimals) + "</td>";
        out += "</tr>";
    }
    return out + "</tbody></table>";
}

// The class names and ids here are those written by the functions above and by page(), so rename
// them together. The margins plot spans the whole grid row, which is why page() draws it about
// twice as wide as the others.
constexpr const char* kStyle = R"(
body { font: 14px/1.45 "DejaVu Sans", system-ui, sans-serif; margin: 24px auto; max-width: 1180px; color: #1d2330; padding: 0 16px; }
h1 { font-size: 24px; margin-bottom: 4px; } h2 { font-size: 18px; margin-top: 32px; }
p.run { color: #4a5366; margin-top: 0; }
table { border-collapse: collapse; margin: 8px 0 16px; font-size: 12.5px; font-variant-numeric: tabular-nums; }
th, td { border: 1px solid #d7dbe3; padding: 3px 5px; text-align: right; white-space: nowrap; }
thead th { background: #eef1f6; white-space: normal; vertical-align: bottom; max-width: 76px; }
tbody tr:nth-child(even) { background: #f7f8fb; }
.plots { display: grid; grid-template-columns: repeat(auto-fit, minmax(520px, 1fr)); gap: 16px; }
svg#plot-margins { grid-column: 1 / -1; }
svg.plot { width: 100%; height: auto; background: #fff; border: 1px solid #d7dbe3; border-radius: 6px; }
svg text { font-size: 12px; fill: #1d2330; } svg text.title { font-size: 14px; font-weight: bold; }
svg .grid { stroke: #e3e6ec; } svg .axis { stroke: #5b6475; }
.scroll { overflow-x: auto; }
)";

}  // namespace

// Only reads the sums, and puts the style and the plots into the page itself, so the file needs
// nothing beside it to display. Text from outside, such as the run's description and the player's
// name, is escaped on the way in.
std::string BalanceReport::page() const {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                      "<title>Football: balancing report</title><style>" +
                      std::string(kStyle) + "</style></head><body>";
    out += "<h1>Balancing report</h1><p class=\"run\" id=\"run\">" + std::to_string(matches_) +
           " matches: " + escaped(runDescription_) + ". Player: " + escaped(playerName_.empty() ? "You" : playerName_) +
           ". Build " + escaped(version_) + ".</p>";
    out += "<p>Red and yellow are the two opponents. Means are per match; shots per goal, saves, "
           "knock-downs, 2-point goals and fever balls are the player's own; the wind strength is its mean size "
           "(0 below stored level 5). The final margin is the player's points less the best opponent's: above 0 "
           "a win. Every level and skill of a batch at fixed levels plays the same seeds, so two rows differ by their "
           "level and skill alone (and levels that change nothing show the same numbers).</p>";

    // One range for all series, so that the bars of a bin stand side by side and the rows of the
    // margin table line up.
    const auto [lengthLow, lengthHigh] = binRange(cells_, &ReportCell::lengths);
    const auto [marginLow, marginHigh] = binRange(cells_, &ReportCell::margins);
    const auto lengthCounts = binCounts(cells_, &ReportCell::lengths, lengthLow, lengthHigh);
    const auto marginCounts = binCounts(cells_, &ReportCell::margins, marginLow, marginHigh);
    std::vector<std::string> lengthLabels, marginLabels;
    // A bin is labelled by its lower edge, so bin 6 reads "120". Both label loops must cover
    // exactly the low to high given to binCounts, because svgBars indexes the counts by label.
    for (int b = lengthLow; b <= lengthHigh; ++b) lengthLabels.push_back(fixed(b * kLengthBinSeconds, 0));
    for (int m = marginLow; m <= marginHigh; ++m) marginLabels.push_back((m > 0 ? "+" : "") + std::to_string(m));

    out += "<div class=\"plots\">" + winRatePlot(series_, cells_) +
           svgBars("plot-match-length", "Match length (game seconds, bins of " + fixed(kLengthBinSeconds, 0) + " s)",
                   lengthLabels, lengthCounts, series_, "seconds of game time from the kick-off to the whistle", 720) +
           svgBars("plot-margins", "Final margins", marginLabels, marginCounts, series_,
                   "the player's points less the best opponent's", 1480) +
           "</div>";
    // A series without matches still gets its heading and a table with no rows.
    for (size_t s = 0; s < series_.size(); ++s)
        out += "<h2>" + escaped(seriesLabel(series_[s])) + "</h2><div class=\"scroll\">" +
               levelTable(series_[s], cells_[s], playerName_) + "</div>";
    out += "<h2>Final margins</h2>" + marginTable(series_, marginCounts, marginLow);
    return out + "</body></html>\n";
}
