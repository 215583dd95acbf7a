// The replay file: a recorded session of play, as JSON lines (docs/replays.md).
//
// Line 1 is the header: the format, the program's version, the seed, the first scene, the
// screen size and the stored settings as the session began. Then one line per frame, written
// and flushed as the frame ends: its real time (left out when it repeats the frame before) and
// the inputs the game read before and during it (engine/InputTape.h). The closing line counts
// the frames and carries a checksum of everything above it, so an edited file is told from a
// recorded one. A session cut short by a crash keeps every frame up to the last one played.
//
// The reader checks everything before anything is played: one clear line says what is wrong.
#pragma once

#include "engine/InputTape.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline constexpr int kReplayFormat = 1;
// A recorded match is a few hundred KB; a file far bigger than any session is not read.
inline constexpr uint64_t kMaxReplayBytes = 64ull << 20;

struct ReplayHeader {
    std::string version;  // programVersion() of the build that recorded it
    uint64_t seed = 0;
    std::string scene;    // the first scene
    std::string mode;     // "window" or "headless"
    int width = 540, height = 960;  // the screen as the first scene loaded
    std::optional<int> reward;      // the reward the progression screen offered first
    std::optional<double> botSkill; // the autoplay bot's skill, when it played (the summaries say it)
    std::string settings;           // the stored settings as a JSON document
};

struct RecordedFrame {
    float dt = 0;         // real seconds
    uint32_t first = 0;   // its events in Recording::events: `before` ones, then `during` ones
    uint32_t before = 0;
    uint32_t during = 0;
};

struct Recording {
    ReplayHeader header;
    std::vector<RecordedFrame> frames;
    std::vector<engine::InputEvent> events;
};

struct ReadOptions {
    int maxFrames = -1;      // read no further than this many frames (-1: the whole file)
    bool anyBuild = false;   // accept a file another build recorded (the corpus tests)
};

// A file's bytes as a recording, or why they are not one (one line, without the file name).
std::optional<Recording> parseReplay(const std::string& bytes, const ReadOptions& options, std::string& error);
// The same from a file; refuses what is no regular file or is larger than kMaxReplayBytes.
std::optional<Recording> readReplay(const std::string& path, const ReadOptions& options, std::string& error);

// Writes a recording as the session goes. The file is created new: an existing file (or a
// link) is never replaced or followed. A write that fails (a full disk) is said once in a
// warning, and the recording stops there; the game goes on.
class ReplayWriter : public engine::InputTape::Listener {
public:
    static std::unique_ptr<ReplayWriter> create(const std::string& path, std::string& error);
    ~ReplayWriter() override;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    // Writes the header and starts listening to the input tape.
    void begin(const ReplayHeader& header);
    // Stops listening and writes the closing line (the destructor does it too).
    void finish();
    void frame(float realDeltaTime, const std::vector<engine::InputEvent>& before,
               const std::vector<engine::InputEvent>& during) override;

private:
    ReplayWriter(std::FILE* file, std::string path) : file_(file), path_(std::move(path)) {}
    void writeLine(const std::string& line);
    std::FILE* file_;
    std::string path_;
    bool failed_ = false;
    uint64_t checksum_;
    int64_t frames_ = 0;
    std::optional<float> lastDt_;
    bool listening_ = false;
};

// The header of a session that starts now: version, stored settings and the screen size as
// they are at this moment.
ReplayHeader currentHeader(uint64_t seed, const std::string& scene, const std::string& mode, std::optional<int> reward,
                           std::optional<double> botSkill);
