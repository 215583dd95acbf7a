/*
 * Turns a session into lines of JSON text and back. On the way out, begin writes the header and
 * registers the writer with the input tape, frame adds one line per call, and finish unregisters
 * it and writes the closing line. On the way in, readReplay loads the bytes and parseReplay walks
 * them line by line through checkLine, which hands each line to the header, frame or closing
 * check. Both directions share the name tables and the running checksum, so a change to one side
 * must be matched on the other. The checks return a message, with an empty string meaning that the
 * line is good.
 */
#include "app/ReplayFile.h"

#include "app/Version.h"
#include "engine/CharConv.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Trace.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::InputEvent;
using Json = nlohmann::json;
using Kind = InputEvent::Kind;

namespace {

// No line nests deeper than the stored settings in the header (which the settings file keeps
// to 64 levels); a line nested far deeper would exhaust the stack.
constexpr int kMaxDepth = 72;
// Applies to each of a frame's two lists separately, so one frame may hold up to 20000 events.
constexpr size_t kMaxEventsPerFrame = 10000;
// Counted in bytes, not characters, because it is compared with the string's size.
constexpr size_t kMaxText = 1024;
constexpr double kMaxCoordinate = 1e6;
constexpr int kMaxScreen = 16384;
constexpr double kMaxFrameSeconds = 1;
// Hours of play at any frame rate; more is no session, and would take as long to replay.
constexpr size_t kMaxFrames = 2'000'000;

constexpr uint64_t kChecksumStart = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
// Takes the sum so far and returns it with the new bytes added, so adding a file line by line
// gives the same value as adding it whole. The bytes are read as unsigned because a negative char
// would be sign-extended and disturb the high bits. The multiplication wraps at 64 bits, which is
// part of the algorithm.
uint64_t addToChecksum(uint64_t h, const std::string& bytes) {
    for (const unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
}
// Pads to 16 digits, so 0xab becomes 00000000000000ab. The width must stay fixed because checkEnd
// compares the checksum as text. The buffer's 17th byte holds the terminator.
std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// These names are what the file holds, for writing and for reading alike, so renaming one makes
// existing recordings unreadable. Pairs are matched by kind and their order does not matter. A
// kind without an entry would be written with an empty name, which decodeEvent refuses as unknown.
constexpr std::array<std::pair<Kind, const char*>, 11> kKindNames = {{
    {Kind::Pointer, "pointer"}, {Kind::Button, "button"}, {Kind::Key, "key"}, {Kind::Click, "click"},
    {Kind::Text, "text"}, {Kind::Compose, "compose"}, {Kind::Edit, "edit"}, {Kind::Pause, "pause"},
    {Kind::Resume, "resume"}, {Kind::Size, "size"}, {Kind::Leave, "leave"},
}};
// In the order of engine::Key and engine::TextEdit.
constexpr std::array<const char*, 9> kKeyNames = {"Space", "Escape", "Return", "Backspace", "F11",
                                                  "Left", "Right", "Up", "Down"};
// The position is the event's code in both directions: code 2 is written as "left", and "left" is
// read back as 2.
constexpr std::array<const char*, 7> kEditNames = {"backspace", "delete", "left", "right", "home", "end", "commit"};

// The position of an exact, case-sensitive match, or nothing when the name is not in the table.
template <size_t N>
std::optional<int> indexOf(const std::array<const char*, N>& names, const std::string& name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return std::nullopt;
}

// The shortest decimal that reads back as the same float.
std::string number(float v) {
    char buf[32];
    // The characters are not terminated, so the string is built from the two ends.
    const auto [end, ec] = engine::toCharsShortest(buf, buf + sizeof buf, v);
    return std::string(buf, end);
}

// A JSON string literal with its quotes. Bytes that are not valid UTF-8 become the replacement
// character; without that handler dump would throw in the middle of a session.
std::string quoted(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

// One event as a list that starts with its kind. A pointer at 12.5, 40.25 gives
// ["pointer",12.5,40.25], and key code 0 going down gives ["key","Space",true]. The number and
// order of the values must match what decodeEvent expects for the same kind.
std::string encode(const InputEvent& e) {
    std::string out = "[\"";
    for (const auto& [kind, name] : kKindNames)
        if (kind == e.kind) out += name;
    out += "\"";
    const std::string flag = e.down ? "true" : "false";
    switch (e.kind) {
        case Kind::Pointer:
        case Kind::Click:
        case Kind::Size: out += "," + number(e.at.x) + "," + number(e.at.y); break;
        case Kind::Button: out += "," + quoted(e.text) + "," + flag; break;
        // A code outside the table makes at() throw instead of reading past the array; a negative
        // one turns into a huge index and throws too.
        case Kind::Key: out += ",\"" + std::string(kKeyNames.at(static_cast<size_t>(e.code))) + "\"," + flag; break;
        case Kind::Text:
        case Kind::Compose: out += "," + quoted(e.text); break;
        case Kind::Edit: out += ",\"" + std::string(kEditNames.at(static_cast<size_t>(e.code))) + "\""; break;
        case Kind::Pause:
        case Kind::Resume:
        case Kind::Leave: break;
    }
    return out + "]";
}

std::string encodeList(const std::vector<InputEvent>& events) {
    std::string out = "[";
    for (size_t i = 0; i < events.size(); ++i) out += (i ? "," : "") + encode(events[i]);
    return out + "]";
}

// ---- Reading: each check returns why a value is wrong, or nothing.

std::optional<Json> parseLine(const std::string& line) {
    try {
        // The callback throws at the depth limit because returning false would only discard that
        // value and let the parser go on descending. What it throws is an int, so only the
        // catch-all below receives it.
        return Json::parse(line, [](int depth, Json::parse_event_t, Json&) { return depth <= kMaxDepth ? true : throw 0; });
    } catch (...) {
        return std::nullopt;  // not JSON, nested too deep, or a number JSON cannot hold
    }
}

// A name from the file as an error line shows it: quoted, escaped, and not too long.
std::string shown(const std::string& s) {
    constexpr size_t kLongest = 40;
    return engine::Trace::quote(s.size() > kLongest ? s.substr(0, kLongest) + "..." : s);
}

// A number from -limit to limit, both ends included. Whole numbers are accepted as well as
// fractions.
std::optional<double> finite(const Json& j, double limit) {
    if (!j.is_number()) return std::nullopt;
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > limit) return std::nullopt;
    return v;
}

std::optional<std::string> shortString(const Json& j) {
    // The type is tested first because get_ref throws on anything but a string, and the length is
    // measured through the reference before the text is copied. An empty string passes, so callers
    // that need a name test for that themselves.
    if (!j.is_string() || j.get_ref<const std::string&>().size() > kMaxText) return std::nullopt;
    return j.get<std::string>();
}

// The message is set ahead of each group of checks, so a plain empty return already carries the
// right one. It means something only when no event is returned; after a success it still holds
// leftover text.
std::optional<InputEvent> decodeEvent(const Json& j, std::string& why) {
    why = "an event must be a list that starts with its kind";
    if (!j.is_array() || j.empty() || !j[0].is_string()) return std::nullopt;
    const std::string kind = j[0].get<std::string>();
    InputEvent e;
    bool known = false;
    for (const auto& [k, name] : kKindNames)
        if (kind == name) e.kind = k, known = true;
    if (!known) {
        why = "unknown event " + shown(kind);
        return std::nullopt;
    }
    // The kind takes slot 0, so an event with n values has n + 1 entries. This has to be tested
    // before j[1] or j[2] is read, since indexing a const array past its end is undefined.
    const auto args = [&](size_t n) { return j.size() == n + 1; };
    why = "a " + shown(kind) + " event holds the wrong values";
    switch (e.kind) {
        case Kind::Pointer:
        case Kind::Click: {
            const auto x = args(2) ? finite(j[1], kMaxCoordinate) : std::nullopt;
            const auto y = args(2) ? finite(j[2], kMaxCoordinate) : std::nullopt;
            if (!x || !y) return std::nullopt;
            e.at = engine::Vec2(static_cast<float>(*x), static_cast<float>(*y));
            return e;
        }
        case Kind::Size: {
            if (!args(2) || !j[1].is_number_unsigned() || !j[2].is_number_unsigned()) return std::nullopt;
            // Read as 64 bits so that a huge number fails the range check instead of wrapping into
            // it. Whole numbers up to 16384 fit a float exactly.
            const auto w = j[1].get<uint64_t>(), h = j[2].get<uint64_t>();
            if (w < 1 || h < 1 || w > kMaxScreen || h > kMaxScreen) return std::nullopt;
            e.at = engine::Vec2(static_cast<float>(w), static_cast<float>(h));
            return e;
        }
        case Kind::Button:
        case Kind::Key: {
            const auto name = args(2) ? shortString(j[1]) : std::nullopt;
            // A name is present only when the count was right, so j[2] exists by the time it is
            // read.
            if (!name || name->empty() || !j[2].is_boolean()) return std::nullopt;
            e.down = j[2].get<bool>();
            if (e.kind == Kind::Button) {
                e.text = *name;
                return e;
            }
            const auto key = indexOf(kKeyNames, *name);
            if (!key) return std::nullopt;
            e.code = *key;
            return e;
        }
        case Kind::Text:
        case Kind::Compose: {
            const auto text = args(1) ? shortString(j[1]) : std::nullopt;
            if (!text) return std::nullopt;
            e.text = *text;
            return e;
        }
        case Kind::Edit: {
            const auto name = args(1) ? shortString(j[1]) : std::nullopt;
            const auto edit = name ? indexOf(kEditNames, *name) : std::nullopt;
            if (!edit) return std::nullopt;
            e.code = *edit;
            return e;
        }
        case Kind::Pause:
        case Kind::Resume:
        case Kind::Leave:
            if (!args(0)) return std::nullopt;
            return e;
    }
    // Each case above returns, so this is reached only by a kind the switch does not list.
    return std::nullopt;
}

// Returns the first problem found, or an empty string. The format comes before the version, and
// both before the other fields, so a file of another format or build is reported as that and not
// as a bad field. The fields are filled in as the checks pass, so a failure leaves `out` half
// filled; parseReplay then discards it.
std::string checkHeader(const Json& h, const ReadOptions& o, ReplayHeader& out) {
    if (!h.is_object() || h.value("replay", "") != "football") return "not a football replay (its first line is no replay header)";
    if (!h.contains("format") || !h["format"].is_number_unsigned()) return "the header holds no format number";
    if (h["format"].get<uint64_t>() != kReplayFormat)
        return "replay format " + h["format"].dump() + "; this build reads format " + std::to_string(kReplayFormat);
    if (!h.contains("version") || !h["version"].is_string()) return "the header names no program version";
    out.version = h["version"].get<std::string>();
    if (!o.anyBuild && out.version != programVersion())
        return "recorded by football " + shown(out.version) + "; this is football " + shown(programVersion()) +
               ", and a replay plays back only on the build that recorded it";
    if (!h.contains("seed") || !h["seed"].is_number_unsigned()) return "the header's \"seed\" must be a whole number from 0";
    out.seed = h["seed"].get<uint64_t>();
    const auto scene = h.contains("scene") ? shortString(h["scene"]) : std::nullopt;
    if (!scene || scene->empty()) return "the header's \"scene\" must name a scene";
    out.scene = *scene;
    // A missing mode becomes an empty string and fails the next check. A mode that is not a string
    // makes value() throw, which checkLine turns into a message.
    out.mode = h.value("mode", "");
    if (out.mode != "window" && out.mode != "headless") return "the header's \"mode\" must be \"window\" or \"headless\"";
    // A missing size becomes null, which the array test refuses.
    const Json size = h.value("size", Json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_unsigned() || !size[1].is_number_unsigned() ||
        size[0].get<uint64_t>() < 1 || size[1].get<uint64_t>() < 1 || size[0].get<uint64_t>() > kMaxScreen ||
        size[1].get<uint64_t>() > kMaxScreen)
        return "the header's \"size\" must be a width and a height from 1 to " + std::to_string(kMaxScreen);
    out.width = size[0].get<int>();
    out.height = size[1].get<int>();
    // An absent reward and a null one are treated alike: both leave the optional empty. The same
    // holds for the bot's skill below.
    const Json reward = h.value("reward", Json());
    if (!reward.is_null() && !(reward.is_number_unsigned() && reward.get<uint64_t>() <= 1))
        return "the header's \"reward\" must be null, 0 or 1";
    if (!reward.is_null()) out.reward = reward.get<int>();
    const Json skill = h.value("bot_skill", Json());
    if (!skill.is_null() && !(skill.is_number() && skill.get<double>() >= 0 && skill.get<double>() <= 1))
        return "the header's \"bot_skill\" must be null or a number from 0 to 1";
    if (!skill.is_null()) out.botSkill = skill.get<double>();
    if (!h.contains("settings") || !h["settings"].is_object()) return "the header's \"settings\" must be a JSON object";
    // Kept as text and checked only for being an object; the individual settings are not looked at
    // here.
    out.settings = h["settings"].dump();
    return "";
}

// One frame line into `out`; `lastDt` is the time of the frame before.
std::string checkFrame(const Json& f, std::optional<float>& lastDt, Recording& out) {
    if (!f.is_object()) return "a frame must be a JSON object";
    RecordedFrame frame;
    if (f.contains("dt")) {
        const auto dt = finite(f["dt"], kMaxFrameSeconds);
        if (!dt || *dt < 0) return "a frame's \"dt\" must be a number of seconds from 0 to 1";
        // The time carries over to later frames without a "dt". With lines {"dt":0.016}, {} and
        // {}, all three frames last 0.016 seconds.
        lastDt = static_cast<float>(*dt);
    }
    if (!lastDt) return "the first frame must give its \"dt\"";
    if (out.frames.size() >= kMaxFrames) return "more than " + std::to_string(kMaxFrames) + " frames, more than any session";
    frame.dt = *lastDt;
    // Both lists go to the end of one shared array. If it already holds 5 events and this frame
    // brings 2 before and 3 during, first is 5, the before ones are 5 and 6, and the during ones
    // are 7 to 9. That layout depends on "before" being handled first in the loop below.
    frame.first = static_cast<uint32_t>(out.events.size());
    for (const char* phase : {"before", "during"}) {
        if (!f.contains(phase)) continue;
        const Json& list = f[phase];
        if (!list.is_array() || list.size() > kMaxEventsPerFrame)
            return std::string("a frame's \"") + phase + "\" must be a list of at most " +
                   std::to_string(kMaxEventsPerFrame) + " events";
        for (const Json& j : list) {
            std::string why;
            const std::optional<InputEvent> e = decodeEvent(j, why);
            if (!e) return why;
            out.events.push_back(*e);
        }
        (std::string(phase) == "before" ? frame.before : frame.during) = static_cast<uint32_t>(list.size());
    }
    out.frames.push_back(frame);
    return "";
}

// The checksum passed in covers the lines above this one only, because parseReplay adds a line
// after it has been checked.
std::string checkEnd(const Json& end, int64_t frames, uint64_t checksum) {
    const Json& e = end.at("end");
    if (!e.is_object()) return "the closing line must hold an object";
    if (!e.contains("frames") || !e["frames"].is_number_unsigned() || e["frames"].get<uint64_t>() != static_cast<uint64_t>(frames))
        return "the closing line counts " + e.value("frames", Json()).dump() + " frames, but the file holds " +
               std::to_string(frames);
    if (e.value("checksum", "") != hex(checksum))
        return "the file has been changed since it was recorded (its checksum does not match)";
    return "";
}

std::string atLine(size_t line, const std::string& why) { return "line " + std::to_string(line) + ": " + why; }

// One line: the header, a frame or the closing line; why it is wrong, or "".
std::string checkLine(const std::string& line, size_t lineNo, const ReadOptions& o, std::optional<float>& lastDt,
                      uint64_t checksum, Recording& out, bool& ended) {
    const std::optional<Json> j = parseLine(line);
    // The checks use value() and get(), which throw when a field has an unexpected type. Catching
    // that here turns it into an ordinary error line.
    try {
        if (lineNo == 1) return j ? checkHeader(*j, o, out.header) : "not a football replay (its first line is no replay header)";
        if (!j) return "not valid JSON";
        // The "end" key alone marks the closing line, so a frame line must never have a field of
        // that name.
        if (j->is_object() && j->contains("end")) {
            ended = true;
            return checkEnd(*j, static_cast<int64_t>(out.frames.size()), checksum);
        }
        return checkFrame(*j, lastDt, out);
    } catch (const Json::exception&) {
        return lineNo == 1 ? "the header holds a value of the wrong kind" : "a value of the wrong kind";
    }
}

// A session cut short keeps its frames; how to play them.
std::string framesHint(const Recording& r) {
    if (r.frames.empty()) return "";
    // The hint holds because parseReplay, given that count as maxFrames, returns right after the
    // last whole frame and does not reach the broken end.
    return "; --frames " + std::to_string(r.frames.size()) + " replays the frames it holds";
}

}  // namespace

std::optional<Recording> parseReplay(const std::string& bytes, const ReadOptions& o, std::string& error) {
    Recording out;
    std::optional<float> lastDt;
    uint64_t checksum = kChecksumStart;
    size_t pos = 0, lineNo = 0;
    bool ended = false;
    while (pos < bytes.size()) {
        const size_t nl = bytes.find('\n', pos);
        ++lineNo;
        // Tested at the top of the loop, so even an empty line after the closing one is refused.
        if (ended) {
            error = atLine(lineNo, "something follows the closing line");
            return std::nullopt;
        }
        // writeLine ends each line with a newline, so a last line without one was cut off, even if
        // its text happens to be complete JSON.
        if (nl == std::string::npos) {
            error = lineNo == 1 ? "not a football replay, or truncated in its first line (it holds no whole line)"
                                : "truncated: line " + std::to_string(lineNo) + " is cut off" + framesHint(out);
            return std::nullopt;
        }
        const std::string line = bytes.substr(pos, nl - pos);
        pos = nl + 1;
        if (std::string why = checkLine(line, lineNo, o, lastDt, checksum, out, ended); !why.empty()) {
            error = lineNo == 1 ? why : atLine(lineNo, why);
            return std::nullopt;
        }
        // The newline is included, just as writeLine includes it; the two sums would differ
        // otherwise.
        checksum = addToChecksum(checksum, line + "\n");
        // With a limit of 0 this returns right after the header. Stopping early means that the
        // closing line is not required and the checksum is not compared.
        if (o.maxFrames >= 0 && out.frames.size() >= static_cast<size_t>(o.maxFrames)) return out;
    }
    if (lineNo == 0) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (!ended) {
        error = "truncated: it stops after frame " + std::to_string(out.frames.size()) + " without its closing line" +
                framesHint(out);
        return std::nullopt;
    }
    error.clear();
    return out;
}

std::optional<Recording> readReplay(const std::string& path, const ReadOptions& o, std::string& error) {
    error.clear();
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO. The type is
    // then checked on the open descriptor, so what was checked is what gets read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = std::string("cannot open it: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxReplayBytes) {
        error = "it is " + std::to_string(st.st_size >> 20) + " MiB; a replay is at most " +
                std::to_string(kMaxReplayBytes >> 20) + " MiB";
    } else {
        char buf[65536];
        // Reads until read() returns 0 and does not rely on the size seen earlier, since the file
        // may still be growing. The total is tested before each append, so the buffer never holds
        // more than kMaxReplayBytes.
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || bytes.size() + static_cast<size_t>(n) > kMaxReplayBytes) {
                error = n < 0 ? std::string("cannot read it: ") + std::strerror(errno) : "it grew while it was read";
                break;
            }
            bytes.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    // The message was built before close(), which may change errno.
    if (!error.empty()) return std::nullopt;
    return parseReplay(bytes, o, error);
}

// ---- Writing.

std::unique_ptr<ReplayWriter> ReplayWriter::create(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno == EEXIST ? "it already exists (a recording never replaces a file)" : std::strerror(errno);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        // The message is taken before close() for the same reason. When fdopen fails the
        // descriptor still belongs to this function; when it succeeds, the FILE owns it and the
        // writer's destructor closes both.
        error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<ReplayWriter>(new ReplayWriter(file, path));
}

ReplayWriter::~ReplayWriter() {
    // Must come before fclose, because it writes the closing line to the file and takes this
    // object off the input tape before it is destroyed.
    finish();
    std::fclose(file_);
}

void ReplayWriter::writeLine(const std::string& line) {
    // After one failure nothing more is written, not even the closing line, so the file reads as
    // truncated and not as complete.
    if (failed_) return;
    const std::string text = line + "\n";
    checksum_ = addToChecksum(checksum_, text);
    // Flushed at once: a crash keeps every frame played so far.
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0) return;
    // frame() counts a frame only after this returns, so the number in the warning leaves out the
    // frame that failed.
    failed_ = true;
    engine::Log::warning("the recording " + path_ + " cannot be written (" + std::strerror(errno) + "); it stops after frame " +
                         std::to_string(frames_));
}

void ReplayWriter::begin(const ReplayHeader& h) {
    // The ordered type keeps the fields as they are added here; the plain one would sort them by
    // name.
    nlohmann::ordered_json j;
    j["replay"] = "football";
    j["format"] = kReplayFormat;
    j["version"] = h.version;
    j["seed"] = h.seed;
    j["scene"] = h.scene;
    j["mode"] = h.mode;
    j["size"] = {h.width, h.height};
    j["reward"] = h.reward ? nlohmann::ordered_json(*h.reward) : nlohmann::ordered_json(nullptr);
    j["bot_skill"] = h.botSkill ? nlohmann::ordered_json(*h.botSkill) : nlohmann::ordered_json(nullptr);
    j["settings"] = nlohmann::ordered_json::parse(h.settings);
    // Must be set before the header is written, because the header is part of the sum.
    checksum_ = kChecksumStart;
    writeLine(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Listening starts after the header is written, so no frame line can come ahead of it.
    engine::InputTape::listen(this);
    listening_ = true;
}

void ReplayWriter::finish() {
    // Makes a second call harmless, such as the destructor's after an explicit finish. A writer
    // that never began writes no closing line.
    if (!listening_) return;
    engine::InputTape::listen(nullptr);
    listening_ = false;
    // Taken before writeLine, which adds the closing line itself to the sum.
    const std::string sum = hex(checksum_);
    writeLine("{\"end\":{\"frames\":" + std::to_string(frames_) + ",\"checksum\":\"" + sum + "\"}}");
}

// Builds the line from only the fields that are needed: a frame with an unchanged time and no
// inputs is just {}. On the first frame lastDt_ is empty, which compares unequal to any time, so
// the "dt" that checkFrame demands there is written.
void ReplayWriter::frame(float dt, const std::vector<InputEvent>& before, const std::vector<InputEvent>& during) {
    std::string line = "{";
    // A length above 1 means that a field already follows the brace, so a comma is needed.
    const auto add = [&](const std::string& field) { line += (line.size() > 1 ? "," : "") + field; };
    if (lastDt_ != dt) add("\"dt\":" + number(dt));
    lastDt_ = dt;
    if (!before.empty()) add("\"before\":" + encodeList(before));
    if (!during.empty()) add("\"during\":" + encodeList(during));
    writeLine(line + "}");
    ++frames_;
}

ReplayHeader currentHeader(uint64_t seed, const std::string& scene, const std::string& mode, std::optional<int> reward,
                           std::optional<double> botSkill) {
    // Designated initializers must follow the order in which ReplayHeader declares its fields, so
    // reordering the struct means reordering these too.
    return {.version = programVersion(),
            .seed = seed,
            .scene = scene,
            .mode = mode,
            .width = engine::Screen::width(),
            .height = engine::Screen::height(),
            .reward = reward,
            .botSkill = botSkill,
            .settings = engine::Settings::document()};
}
