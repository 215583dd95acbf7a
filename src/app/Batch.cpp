#include "app/Batch.h"

#include "app/BalanceReport.h"
#include "app/BatchProgress.h"
#include "app/MatchRecorder.h"
#include "app/Workers.h"
#include "engine/Settings.h"
#include "match/ProgressReset.h"

#include <cstdio>
#include <optional>
#include <vector>

using namespace engine;

namespace {

struct BatchMatch {
    uint64_t seed = 0;
    std::optional<int> level;  // fresh progress at this stored level; none: the stored settings
    std::optional<double> skill;
    int series = 0;  // which of the skills asked for
};

constexpr int kStadiums = 10;  // "CurrentLevel" runs 0 to 9 and wraps

// Fresh progress at `level`: the settings a player who has won `level` matches in a row would
// have before the next, everything else (name, switches) as stored.
void startFreshAtLevel(int level) {
    for (const char* key : ProgressReset::kProgressKeys) Settings::deleteKey(key);
    Settings::setInt("TotalLevel", level);
    Settings::setInt("CurrentLevel", level % kStadiums);
}

std::string describe(const CommandLine& o, uint64_t runSeed) {
    std::string text = std::to_string(o.matches) + (o.levels ? " at each stored level " : " in a row from the stored settings");
    if (o.levels)
        text += o.levels->first == o.levels->last ? std::to_string(o.levels->first)
                                                  : std::to_string(o.levels->first) + " to " + std::to_string(o.levels->last);
    if (o.botSkills.size() > 1) text += " and each bot skill";
    return text + ", run seed " + std::to_string(runSeed);
}

std::vector<ReportSeries> seriesOf(const CommandLine& o) {
    if (o.botSkills.empty()) return {ReportSeries{}};
    std::vector<ReportSeries> series;
    for (const double k : o.botSkills) series.push_back({k});
    return series;
}

int workersFor(const CommandLine& o) {
    // Levels carried over from one match to the next, and a trace read in match order, need
    // the matches one after another.
    if (!o.levels || o.trace) return 1;
    return o.jobs > 0 ? o.jobs : availableCores();
}

// For each skill, each level, the run's seeds in turn.
std::vector<BatchMatch> planBatch(const CommandLine& o, uint64_t runSeed) {
    std::vector<BatchMatch> plan;
    const std::vector<ReportSeries> series = seriesOf(o);
    const int first = o.levels ? o.levels->first : 0;
    const int levels = o.levels ? o.levels->last - o.levels->first + 1 : 1;  // the last may be the largest int
    for (size_t s = 0; s < series.size(); ++s)
        for (int l = 0; l < levels; ++l)
            for (int m = 0; m < o.matches; ++m)
                plan.push_back({matchSeed(runSeed, m), o.levels ? std::optional<int>(first + l) : std::nullopt,
                                series[s].skill, static_cast<int>(s)});
    return plan;
}

}  // namespace

int runMatchBatch(Engine& eng, const CommandLine& o, const HeadlessMatchOptions& match, uint64_t runSeed) {
    const std::vector<BatchMatch> plan = planBatch(o, runSeed);
    std::optional<BalanceReport> report;
    if (!o.reportPath.empty()) {
        report.emplace(seriesOf(o), describe(o, runSeed));
        // Before the first match: a report that cannot be written is known before the batch.
        if (std::string problem = report->open(o.reportPath); !problem.empty()) {
            std::fprintf(stderr, "football: %s\n", problem.c_str());
            return 1;
        }
    }
    // Every match of a batch at fixed levels starts from its own progress; the file stays as it was.
    if (o.levels) Settings::detachFromFile();
    const auto play = [&](int job) {
        const BatchMatch& m = plan[static_cast<size_t>(job)];
        if (m.level) startFreshAtLevel(*m.level);
        HeadlessMatchOptions h = match;
        h.seed = m.seed;
        h.botSkill = m.skill;
        MatchSummary summary;
        runHeadlessMatch(eng, h, summary);  // the scene was checked before the batch began
        return toJson(summary);
    };
    BatchProgress progress(static_cast<int>(plan.size()), stderrIsTerminal());
    const auto done = [&](int job, const std::string& summary) {
        if (o.summaryJson) {
            progress.clear();
            std::fputs(summary.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        if (report) report->add(plan[static_cast<size_t>(job)].series, summary);
        progress.matchDone();
    };
    if (std::string problem = runOnWorkers(static_cast<int>(plan.size()), workersFor(o), play, done); !problem.empty()) {
        std::fprintf(stderr, "football: %s\n", problem.c_str());
        return 1;
    }
    if (report)
        if (std::string problem = report->finish(); !problem.empty()) {
            std::fprintf(stderr, "football: %s\n", problem.c_str());
            return 1;
        }
    return 0;
}
