// The replay corpus: matches of real play recorded in the window (tests/replays/*.jsonl),
// replayed headless. Their summaries, the stored settings after them and a digest of their
// traces frame by frame are pinned in tests/replays/pins.json, so a change of the game's rules
// shows here as a changed replay: the seed, what the summary says now and the first frame
// whose trace differs, with its lines as they are now.
//
// A change that is meant to change matches refreshes the pins (docs/replays.md):
//   FOOTBALL_REPIN=1 build/release/tests_app --gtest_filter='ReplayCorpus.*'
#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace engine;
using Json = nlohmann::ordered_json;

namespace {

const std::filesystem::path kCorpus = std::filesystem::path(FOOTBALL_SOURCE_DIR) / "tests" / "replays";
const std::filesystem::path kPins = kCorpus / "pins.json";

// What one replay played: everything pinned, and the trace lines of each frame (frame 0 is
// the first scene's building) with the game time it ended at.
struct Played {
    Json pin;
    std::vector<std::vector<std::string>> frameLines;
    std::vector<double> frameTimes;
};

// One byte of FNV-1a per frame: a change shows at its own frame 255 times in 256.
std::string digestOf(const std::vector<std::vector<std::string>>& frames) {
    std::string out;
    for (const auto& lines : frames) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (const std::string& line : lines)
            for (const unsigned char c : line + "\n") h = (h ^ c) * 0x100000001b3ull;
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned>((h ^ (h >> 32) ^ (h >> 16) ^ (h >> 8)) & 0xff));
        out += hex;
    }
    return out;
}

Json played(const MatchSummary& s) {
    Json j = Json::parse(toJson(s));
    j.erase("wall_ms");
    j.erase("version");
    return j;
}

std::optional<Played> replay(const std::filesystem::path& file, std::string& error) {
    const std::optional<Recording> recording = readReplay(file.string(), {.anyBuild = true}, error);
    if (!recording) return std::nullopt;
    Played out;
    out.frameLines.emplace_back();
    out.frameTimes.push_back(0);
    Trace::setEnabled(true);
    Trace::setSink([&](const std::string& line) { out.frameLines.back().push_back(line); });
    std::vector<MatchSummary> summaries;
    const bool ok = playHeadless(*recording, summaries, error, [&] {
        out.frameTimes.back() = Time::timeAsDouble();
        out.frameLines.emplace_back();
        out.frameTimes.push_back(0);
    });
    Trace::setSink(nullptr);
    Trace::setEnabled(false);
    if (!ok) return std::nullopt;
    out.frameLines.pop_back();
    out.frameTimes.pop_back();
    out.pin["seed"] = recording->header.seed;
    out.pin["summaries"] = Json::array();
    for (const MatchSummary& s : summaries) out.pin["summaries"].push_back(played(s));
    out.pin["settings_after"] = Json::parse(Settings::document());
    out.pin["trace_frames"] = digestOf(out.frameLines);
    return out;
}

std::vector<std::filesystem::path> corpus() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus))
        if (entry.path().extension() == ".jsonl") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Where the pinned trace and the one of now part, and the lines of that frame now.
std::string firstDifference(const Played& now, const std::string& pinnedDigest) {
    const std::string& digest = now.pin["trace_frames"].get_ref<const std::string&>();
    size_t frame = 0;
    while (2 * frame < digest.size() && digest.compare(2 * frame, 2, pinnedDigest, 2 * frame, 2) == 0) ++frame;
    if (2 * frame >= digest.size() && digest.size() == pinnedDigest.size()) return "the trace is as pinned";
    if (frame >= now.frameLines.size())
        return "the trace is as pinned for all " + std::to_string(now.frameLines.size()) + " frames, but the pins hold more";
    std::string out = "the trace first differs in frame " + std::to_string(frame) + " (ending at game time " +
                      std::to_string(now.frameTimes[frame]) + " s); its lines now:";
    for (const std::string& line : now.frameLines[frame]) out += "\n    " + line;
    if (now.frameLines[frame].empty()) out += " none";
    return out;
}

TEST(ReplayCorpus, EveryRecordedMatchPlaysAsPinned) {
    registerScenes();
    const bool repin = std::getenv("FOOTBALL_REPIN") != nullptr;
    Json pins = Json::object();
    if (std::ifstream in(kPins); in) pins = Json::parse(in);
    const std::vector<std::filesystem::path> files = corpus();
    ASSERT_GE(files.size(), 3u) << "the corpus in " << kCorpus;
    Json repinned = Json::object();
    for (const std::filesystem::path& file : files) {
        const std::string name = file.filename().string();
        std::string error;
        const std::optional<Played> now = replay(file, error);
        ASSERT_TRUE(now) << name << ": " << error;
        repinned[name] = now->pin;
        if (repin) continue;
        if (!pins.contains(name)) {
            ADD_FAILURE() << name << " has no pin; refresh the pins (docs/replays.md)";
            continue;
        }
        const Json& pinned = pins[name];
        if (pinned == now->pin) continue;
        ADD_FAILURE() << name << " (seed " << now->pin["seed"] << ") no longer plays as pinned:\n  summaries now "
                      << now->pin["summaries"].dump() << "\n  pinned       " << pinned["summaries"].dump()
                      << "\n  settings after, now " << now->pin["settings_after"].dump() << ", pinned "
                      << pinned["settings_after"].dump() << "\n  "
                      << firstDifference(*now, pinned.value("trace_frames", std::string()));
    }
    if (repin) {
        std::ofstream(kPins) << repinned.dump(1) << "\n";
        std::printf("repinned %zu replays in %s\n", files.size(), kPins.c_str());
        return;
    }
    for (const auto& [name, pin] : pins.items())
        EXPECT_TRUE(repinned.contains(name)) << "a pin for " << name << ", which is not in the corpus";
}

}  // namespace
