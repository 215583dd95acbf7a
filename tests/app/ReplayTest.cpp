// Replays: a recorded match plays again with the same summary and trace; every kind of input
// survives the file; a damaged file is one clear line and exit code 2, never a crash or a hang.
#include "app/HeadlessMatch.h"
#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "app/ScratchFolder.h"
#include "app/Version.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "match/PlayerOptions.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using Kind = InputEvent::Kind;

namespace {

// Binary mode keeps every byte as given, and the temporary stream closes at the end of the
// statement, so the file is complete on disk when this returns.
void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A summary without what differs from run to run of the same match.
std::string played(const MatchSummary& s) {
    // The parsed object keeps its keys sorted, so equal summaries give equal strings. The build's
    // version stays in, since both sides of a comparison come from this one program.
    nlohmann::json j = nlohmann::json::parse(toJson(s));
    j.erase("wall_ms");
    return j.dump();
}

// The trace lines of everything `run` does.
std::vector<std::string> traceOf(const std::function<void()>& run) {
    std::vector<std::string> lines;
    Trace::setEnabled(true);
    Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    run();
    // The sink holds a reference to the local `lines`, so it must be gone before this returns. A
    // failed ASSERT inside `run` leaves only that lambda, so this is reached all the same.
    Trace::setSink(nullptr);
    Trace::setEnabled(false);
    return lines;
}

// Each test gets a fixture of its own and with it an empty folder, removed when the fixture is
// destroyed. The scenes are registered once, before the first test.
struct Replays : ::testing::Test {
    static void SetUpTestSuite() { registerScenes(); }
    ScratchFolder scratch;
};

TEST_F(Replays, AHeadlessMatchRecordedPlaysAgainWithTheSameSummaryAndTrace) {
    const std::string file = scratch.path("match.jsonl");
    Settings::openInMemory();
    // Must come before `currentHeader` below, which takes the settings into the recording as they
    // stand at that moment.
    Settings::setInt("TotalLevel", 5);  // a windy match
    PlayerOptions::setSoundOn(false);   // the cues go untraced
    MatchSummary recorded;
    const std::vector<std::string> recordedTrace = traceOf([&] {
        std::string error;
        // The writer is not handed to the match; once begun, it gets the frames by itself. It
        // lives until this lambda ends, and its destruction completes the file, so the recording
        // can be read only after that.
        auto writer = ReplayWriter::create(file, error);
        ASSERT_TRUE(writer) << error;
        writer->begin(currentHeader(21, kMatchSceneName, "headless", std::nullopt, BotSkill::kDefault));
        Engine eng;
        HeadlessMatchOptions o;
        // The same seed as in the header above. The replay knows only the header's, so two
        // different numbers would give two different matches.
        o.seed = 21;
        ASSERT_TRUE(runHeadlessMatch(eng, o, recorded));
    });
    ASSERT_TRUE(recorded.finished);
    // The replay starts from the recorded settings and switches, not these.
    Settings::setInt("TotalLevel", 0);
    PlayerOptions::setSoundOn(true);

    std::string error;
    const std::optional<Recording> recording = readReplay(file, {}, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recorded.frames, static_cast<int64_t>(recording->frames.size()));
    std::vector<MatchSummary> replayed;
    const std::vector<std::string> replayedTrace =
        traceOf([&] { ASSERT_TRUE(playHeadless(*recording, replayed, error)) << error; });
    ASSERT_EQ(1u, replayed.size());
    EXPECT_EQ(played(recorded), played(replayed[0]));
    EXPECT_NE(0.0f, replayed[0].competitors[0].wind) << "the recorded level 5, not the settings of now";
    PlayerOptions::setSoundOn(true);
    // The sizes are checked first because the loop indexes both traces. Inside it ASSERT stops at
    // the first line that differs, as the lines after a divergence would mostly differ too.
    ASSERT_EQ(recordedTrace.size(), replayedTrace.size());
    for (size_t i = 0; i < recordedTrace.size(); ++i) ASSERT_EQ(recordedTrace[i], replayedTrace[i]) << "trace line " << i;

    // The bot's strokes were read during frames; a frame repeating the last time leaves it out.
    const std::string bytes = readWholeFile(file);
    EXPECT_NE(std::string::npos, bytes.find("\"during\":[[\"pointer\","));
    EXPECT_NE(std::string::npos, bytes.find("\n{}\n"));
}

TEST_F(Replays, EveryKindOfInputComesBackFromTheFileAsItWasRead) {
    // One event of each kind read before a frame, with values that are hard to write down:
    // fractions, a negative coordinate, multi-byte UTF-8, and a quote, a backslash and a line
    // break that must be escaped in a file of one line per frame.
    const std::vector<InputEvent> before = {
        InputEvent(Kind::Pointer, Vec2(270.25f, -3.5f)),
        InputEvent(Kind::Button, "Fire1", true),
        InputEvent(Kind::Key, static_cast<int>(engine::Key::Escape), true),
        InputEvent(Kind::Click, Vec2(0.1f, 1919.9f)),
        InputEvent(Kind::Text, "Zo\xC3\xAB \"q\"\\\n"),
        InputEvent(Kind::Compose, "\xE3\x81\x8B"),
        InputEvent(Kind::Edit, static_cast<int>(TextEdit::Commit)),
        InputEvent(Kind::Pause),
        InputEvent(Kind::Resume),
        InputEvent(Kind::Size, Vec2(1080, 1920)),
        InputEvent(Kind::Leave),
    };
    const std::vector<InputEvent> during = {InputEvent(Kind::Button, "Fire1", false),
                                            InputEvent(Kind::Key, static_cast<int>(engine::Key::Space), false)};
    // Frame 1 repeats the time of frame 0, so its time is left out of the file and has to be
    // filled in on reading. The others try a long decimal fraction, zero and a long frame.
    const std::vector<float> times = {1.0f / 60.0f, 1.0f / 60.0f, 0.0123456789f, 0.0f, 0.25f};
    const std::string file = scratch.path("kinds.jsonl");
    {
        std::string error;
        auto writer = ReplayWriter::create(file, error);
        ASSERT_TRUE(writer) << error;
        // The seed is 2^64 - 1: it would turn negative as a signed 64-bit number and be rounded to
        // 2^64 as a double, so it survives only if it is written and read as unsigned.
        writer->begin({.version = "1.0.0+gtest", .seed = 18446744073709551615ull, .scene = "Menu", .mode = "window",
                       .width = 320, .height = 480, .reward = 1, .botSkill = 0.5, .settings = R"({"PlayerName":"Zo\u00eb","TotalLevel":3})"});
        for (size_t f = 0; f < times.size(); ++f)
            writer->frame(times[f], f == 1 ? before : std::vector<InputEvent>{}, f == 2 ? during : std::vector<InputEvent>{});
    }
    std::string error;
    // The header names a version that is not this program's, which the reader refuses unless any
    // build is allowed.
    const std::optional<Recording> r = readReplay(file, {.anyBuild = true}, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(18446744073709551615ull, r->header.seed);
    EXPECT_EQ("Menu", r->header.scene);
    EXPECT_EQ(320, r->header.width);
    EXPECT_EQ(1, r->header.reward);
    EXPECT_EQ(0.5, r->header.botSkill);
    EXPECT_EQ(nlohmann::json::parse(R"({"PlayerName":"Zoë","TotalLevel":3})"), nlohmann::json::parse(r->header.settings));
    ASSERT_EQ(times.size(), r->frames.size());
    // EXPECT_EQ on floats allows no tolerance. The decimal text must give back the very same
    // float, or the replayed game time would drift from the recorded one.
    for (size_t f = 0; f < times.size(); ++f) EXPECT_EQ(times[f], r->frames[f].dt) << "frame " << f << ", exactly";
    // A frame holds only the number of its events. The events themselves lie in one list for the
    // whole recording, in the order of the file: here 11 before frame 1, then 2 during frame 2, 13
    // in all.
    ASSERT_EQ(before.size(), r->frames[1].before);
    ASSERT_EQ(during.size(), r->frames[2].during);
    std::vector<InputEvent> all = before;
    all.insert(all.end(), during.begin(), during.end());
    ASSERT_EQ(all.size(), r->events.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // Every field is compared for every kind, so a field that a kind does not use must come
        // back with its default value as well.
        const InputEvent &want = all[i], &got = r->events[i];
        EXPECT_EQ(want.kind, got.kind) << i;
        EXPECT_EQ(want.at.x, got.at.x) << i;
        EXPECT_EQ(want.at.y, got.at.y) << i;
        EXPECT_EQ(want.text, got.text) << i;
        EXPECT_EQ(want.code, got.code) << i;
        EXPECT_EQ(want.down, got.down) << i;
    }
}

// A good little recording (three frames with inputs) to damage.
std::string goodFile(const ScratchFolder& scratch) {
    const std::string file = scratch.path("good.jsonl");
    std::string error;
    // Empties the settings, so that the header holds "settings":{}, a text that one of the damages
    // looks for.
    Settings::openInMemory();
    {
        auto writer = ReplayWriter::create(file, error);
        // The seed, the mode, the times, the position and the button here are searched for
        // literally by `damagedFiles`; a change here needs the same change there. The third frame
        // repeats the time 0.017 and so is written without it.
        writer->begin(currentHeader(7, kMatchSceneName, "window", std::nullopt, std::nullopt));
        writer->frame(0.016f, {InputEvent(Kind::Pointer, Vec2(270, 700))}, {});
        writer->frame(0.017f, {InputEvent(Kind::Button, "Fire1", true)}, {});
        writer->frame(0.017f, {InputEvent(Kind::Button, "Fire1", false)}, {});
    }
    // Read only after the block above has destroyed the writer, which puts the closing line in the
    // file.
    return readWholeFile(file);
}

// Replaces the first occurrence only. A text that is not found fails the test, since the "damaged"
// file would otherwise be an intact one.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// One damaged file: `what` names the case in failure messages, `bytes` is the whole content, and
// `mentions` is a piece of text that the reader's error must contain.
struct Damage {
    const char* what;
    std::string bytes;
    const char* mentions;
};

std::vector<Damage> damagedFiles(const std::string& good) {
    const size_t secondLine = good.find('\n') + 1;
    // The search starts at size - 2 to step over the final line break. In "H\nF\nC\n", 6 bytes
    // long, it starts at 4, finds the break at 3 and gives 4, the start of the closing line.
    const size_t lastLine = good.rfind('\n', good.size() - 2) + 1;
    std::string junk;
    // The same bytes in every run. As 7919 is odd, each stretch of 256 steps yields every byte
    // value once, zero and line breaks included.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919 + 13) % 256);
    // The expected texts also fix which check speaks first. Seed 8 instead of 7 is a valid value,
    // so only the checksum can tell; a seed of "7" or -7 must be reported as a bad seed, although
    // the checksum would no longer fit either.
    return {
        {"empty", "", "empty"},
        {"cut in the header", good.substr(0, 40), "first line"},
        {"cut in a frame", good.substr(0, secondLine + 5), "cut off"},
        {"cut before the closing line", good.substr(0, lastLine), "--frames 3"},
        {"cut in the closing line", good.substr(0, good.size() - 4), "cut off"},
        {"binary junk", junk, "not a football replay"},
        {"junk after a good file", good + junk, "follows the closing line"},
        {"another format", replaced(good, "\"format\":1", "\"format\":2"), "format 2"},
        {"another build", replaced(good, programVersion(), "0.9.0+gdeadbee"), "0.9.0+gdeadbee"},
        {"an edited seed", replaced(good, "\"seed\":7", "\"seed\":8"), "checksum"},
        {"an edited position", replaced(good, "270,700", "270,701"), "checksum"},
        {"a seed of the wrong kind", replaced(good, "\"seed\":7", "\"seed\":\"7\""), "seed"},
        {"a negative seed", replaced(good, "\"seed\":7", "\"seed\":-7"), "seed"},
        {"a mode of the wrong kind", replaced(good, "\"mode\":\"window\"", "\"mode\":5"), "wrong kind"},
        {"a time JSON cannot hold", replaced(good, "0.016", "1e999"), "not valid JSON"},
        {"a negative time", replaced(good, "0.016", "-0.016"), "dt"},
        {"a time of an hour", replaced(good, "0.016", "3600"), "dt"},
        {"a position far off", replaced(good, "270,700", "1e300,700"), "pointer"},
        {"an unknown event", replaced(good, "\"pointer\"", "\"teleport\""), "teleport"},
        {"a name with a line break", replaced(good, "\"pointer\"", "\"tele\\nport\""), "tele\\nport"},
        {"a version a megabyte long", replaced(good, programVersion(), std::string(1 << 20, 'v')), "vvv..."},
        {"a key this game has not", replaced(good, "[\"button\",\"Fire1\",true]", "[\"key\",\"F13\",true]"), "key"},
        {"a screen of no size", replaced(good, "\"size\":[540,960]", "\"size\":[0,960]"), "size"},
        {"a bot skill above 1", replaced(good, "\"bot_skill\":null", "\"bot_skill\":2"), "bot_skill"},
        {"settings that are no object", replaced(good, "\"settings\":{}", "\"settings\":5"), "settings"},
        {"a header that is a list", "[1,2,3]\n" + good.substr(secondLine), "not a football replay"},
        {"a closing line that miscounts", replaced(good, "\"frames\":3", "\"frames\":4"), "counts 4"},
        {"nesting a million deep", good.substr(0, secondLine) + std::string(1000000, '[') + "\n", "not valid JSON"},
        {"a first frame without its time", replaced(good, "{\"dt\":0.016,", "{"), "first frame"},
        {"two million idle frames", good.substr(0, lastLine) + [] {
             // 2,000,001 idle frames are over the limit by themselves, before the three real ones
             // are counted. An idle line is the shortest a frame can have, so the file stays at
             // about 6 MB.
             std::string idle;
             for (int i = 0; i < 2'000'001; ++i) idle += "{}\n";
             return idle;
         }(), "more than 2000000 frames"},
    };
}

TEST_F(Replays, ADamagedFileIsOneClearLine) {
    const std::string good = goodFile(scratch);
    std::string error;
    // The undamaged text must pass first; only then is each refusal below due to its damage.
    ASSERT_TRUE(parseReplay(good, {}, error)) << error;
    for (const Damage& d : damagedFiles(good)) {
        EXPECT_FALSE(parseReplay(d.bytes, {}, error)) << d.what;
        EXPECT_NE(std::string::npos, error.find(d.mentions)) << d.what << ": " << error;
        // This matters most for the event whose name contains a line break: the message has to
        // show it as the two characters \n.
        EXPECT_EQ(std::string::npos, error.find('\n')) << d.what << ": one line";
    }
    // A session cut short plays the frames it holds when asked for no more.
    const std::string cut = good.substr(0, good.rfind('\n', good.size() - 2) + 1);
    // The same bytes are refused above, where no number of frames is given. Asking for the 3
    // frames they hold makes the closing line unnecessary.
    const auto partial = parseReplay(cut, {.maxFrames = 3}, error);
    ASSERT_TRUE(partial) << error;
    EXPECT_EQ(3u, partial->frames.size());
}

// The program itself on damaged files: exit code 2, one line on stderr, nothing on stdout.
struct Outcome {
    int code;
    std::string out, err;
};
Outcome replayWithProgram(const ScratchFolder& scratch, const std::string& file) {
    const std::string out = scratch.path("stdout"), err = scratch.path("stderr");
    // A program that hangs is stopped after 120 seconds, and `timeout` then exits with 124, so a
    // hang fails the test instead of blocking it. The path stands in single quotes and must not
    // contain one itself.
    const std::string command = "timeout 120 " + std::string(FOOTBALL_BINARY) + " --headless --summary-json --replay '" +
                                file + "' >" + out + " 2>" + err;
    const int status = std::system(command.c_str());
    // -1 stands for a shell that did not exit normally; no exit code has that value, so it cannot
    // pass for the expected 2.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(out), readWholeFile(err)};
}

TEST_F(Replays, TheProgramRefusesEveryDamagedFileWithExitCodeTwo) {
    const std::string good = goodFile(scratch);
    std::vector<std::pair<std::string, std::string>> files;  // path, what
    for (const Damage& d : damagedFiles(good)) {
        // The number of files so far gives each damaged file a name of its own: damaged-0,
        // damaged-1 and so on.
        const std::string path = scratch.path("damaged-" + std::to_string(files.size()) + ".jsonl");
        writeAll(path, d.bytes);
        files.emplace_back(path, d.what);
    }
    const std::string huge = scratch.path("huge.jsonl");  // 1 GB, sparse: nothing is written
    writeAll(huge, good);
    // Extends the good recording to 2^30 bytes with zeros, so the file still begins like a proper
    // one.
    ASSERT_EQ(0, truncate(huge.c_str(), 1ll << 30));
    files.emplace_back(huge, "a 1 GB file");
    const std::string fifo = scratch.path("fifo.jsonl");  // a reader would wait on it forever
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    files.emplace_back(fifo, "a FIFO");
    files.emplace_back(scratch.dir.string(), "a folder");
    files.emplace_back(scratch.path("missing.jsonl"), "a missing file");
    const std::string otherScene = scratch.path("unknown-scene.jsonl");
    {
        std::string error;
        // The temporary writer is destroyed at the end of this statement, which completes the
        // file. It is whole and of this build, with no frames, and only its scene is unknown.
        ReplayWriter::create(otherScene, error)->begin(currentHeader(7, "Atlantis", "headless", std::nullopt, std::nullopt));
    }
    files.emplace_back(otherScene, "a scene this build has not");
    for (const auto& [path, what] : files) {
        const Outcome o = replayWithProgram(scratch, path);
        EXPECT_EQ(2, o.code) << what << ": " << o.err;
        EXPECT_EQ("", o.out) << what;
        EXPECT_EQ(1, std::count(o.err.begin(), o.err.end(), '\n')) << what << ": " << o.err;
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the line begins with this text.
        EXPECT_EQ(0u, o.err.rfind("football: replay ", 0)) << what << ": " << o.err;
    }
}

TEST_F(Replays, ARecordingCutShortKeepsTheFramesItHoldsAndTheyReplay) {
    // A file that may grow no more than 8 KB: the write fails as on a full disk.
    const std::string file = scratch.path("cut.jsonl"), err = scratch.path("err");
    // `ulimit -f` counts blocks of 512 bytes, so 16 of them make 8192. Going over the limit
    // normally kills the process with SIGXFSZ; the empty trap makes it ignored, `exec` passes that
    // on to the game, and the write returns an error instead.
    const std::string command = "sh -c 'trap \"\" XFSZ; ulimit -f 16; exec " + std::string(FOOTBALL_BINARY) +
                                " --headless --autoplay --seed 3 --settings " + scratch.path("s.json") + " --record " +
                                file + "' 2>" + err;
    const int status = std::system(command.c_str());
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the game goes on";
    EXPECT_NE(std::string::npos, readWholeFile(err).find("cannot be written")) << readWholeFile(err);
    std::string error;
    EXPECT_FALSE(readReplay(file, {}, error));
    const size_t hint = error.find("--frames ");
    ASSERT_NE(std::string::npos, hint) << error;
    // 9 is the length of "--frames " with its space, and `stoi` stops at the first character after
    // the digits. The error thus tells how many frames can be asked for, which the next read does.
    const int frames = std::stoi(error.substr(hint + 9));
    EXPECT_GT(frames, 100);
    const std::optional<Recording> kept = readReplay(file, {.maxFrames = frames}, error);
    ASSERT_TRUE(kept) << error;
    std::vector<MatchSummary> summaries;
    ASSERT_TRUE(playHeadless(*kept, summaries, error)) << error;
    ASSERT_EQ(1u, summaries.size());
    // The replay ends with the last kept frame, whether or not the match was decided by then.
    EXPECT_EQ(frames, summaries[0].frames);
}

TEST_F(Replays, ARecordingNeverReplacesOrFollowsWhatIsThere) {
    const std::string existing = scratch.path("existing.jsonl"), link = scratch.path("link.jsonl");
    writeAll(existing, "keep me");
    // The link points to a file that does not exist. A check that follows links would find nothing
    // there, and a plain open for writing would create the file at the other end, which the last
    // line of this test looks for.
    ASSERT_EQ(0, symlink(scratch.path("elsewhere").c_str(), link.c_str()));
    for (const std::string& target : {existing, link}) {
        const std::string command = std::string(FOOTBALL_BINARY) + " --headless --autoplay --frames 5 --settings " +
                                    scratch.path("s.json") + " --record " + target + " 2>" + scratch.path("err");
        const int status = std::system(command.c_str());
        EXPECT_EQ(2, WEXITSTATUS(status)) << target;
        EXPECT_NE(std::string::npos, readWholeFile(scratch.path("err")).find("cannot record to")) << target;
    }
    EXPECT_EQ("keep me", readWholeFile(existing));
    EXPECT_FALSE(std::filesystem::exists(scratch.path("elsewhere")));
}

}  // namespace
