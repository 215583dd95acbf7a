#include "engine/Settings.h"

#include "engine/CharConv.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "engine/Trace.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::map<std::string, Settings::Value> Settings::values_;
std::string Settings::path_;
bool Settings::dirty_ = false;
std::optional<std::string> Settings::onDisk_;
bool Settings::failing_ = false;

namespace {

using Json = nlohmann::json;
using Values = std::map<std::string, Settings::Value>;

// A settings file is a handful of keys; anything bigger is not ours to wait for.
constexpr size_t kMaxFileBytes = 1 << 20;
// How many kept copies of bad files may pile up beside the settings file.
constexpr int kMaxEvidence = 1000;
// Nesting no settings file needs; copying or writing a document nested far deeper (a 1 MiB
// file holds half a million levels) would exhaust the stack.
constexpr int kMaxDepth = 64;

// The document as it was read, key by key: written back unchanged until the game sets or
// deletes the key, so keys of later versions and values of kinds this one does not use survive.
struct AsRead {
    Json values = Json::object();
    std::string bytes;               // the file the values came from, for an evidence copy
    std::set<std::string> warned;    // keys already reported as unreadable
    std::string evidence;            // where the copy went, once made
};
AsRead& asRead() {
    static AsRead state;
    return state;
}

// ---- Encoding: the document is one JSON object, key -> value. Ints are JSON integers and
// floats JSON numbers with a fraction ("3.0"), so each comes back as the type it was stored
// as. Strings that are not UTF-8 and floats JSON has no word for are small tagged objects.

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF): exactly what the
// JSON writer accepts.
bool isValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the first continuation byte
        if (b < 0x80) extra = 0;
        else if (b >= 0xc2 && b <= 0xdf) extra = 1;
        else if (b == 0xe0) { extra = 2; lo = 0xa0; }
        else if (b == 0xed) { extra = 2; hi = 0x9f; }
        else if (b >= 0xe1 && b <= 0xef) extra = 2;
        else if (b == 0xf0) { extra = 3; lo = 0x90; }
        else if (b >= 0xf1 && b <= 0xf3) extra = 3;
        else if (b == 0xf4) { extra = 3; hi = 0x8f; }
        else return false;
        if (i + static_cast<size_t>(extra) >= s.size()) return false;  // cut short
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            const unsigned char min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xbf;
            if (c < min || c > max) return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<std::string> fromHex(const std::string& hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

Json encodeFloat(float v) {
    if (std::isnan(v)) return Json{{"float", "nan"}};
    if (std::isinf(v)) return Json{{"float", v > 0 ? "inf" : "-inf"}};
    return Json(static_cast<double>(v));
}

Json encodeString(const std::string& s) {
    if (isValidUtf8(s)) return Json(s);
    return Json{{"hex", toHex(s)}};
}

// Keys still as they were read are written as read; the rest from the game's values.
Json encode(const Values& values, const Json& asRead) {
    Json doc = asRead;
    for (const auto& [key, value] : values) {
        if (asRead.contains(key)) continue;
        if (const int* i = std::get_if<int>(&value)) doc[key] = *i;
        else if (const float* f = std::get_if<float>(&value)) doc[key] = encodeFloat(*f);
        else doc[key] = encodeString(std::get<std::string>(value));
    }
    return doc;
}

std::optional<Settings::Value> decodeTagged(const Json& j) {
    if (j.size() != 1) return std::nullopt;
    if (j.contains("hex") && j["hex"].is_string()) {
        if (auto bytes = fromHex(j["hex"].get<std::string>())) return Settings::Value(*bytes);
    } else if (j.contains("float") && j["float"].is_string()) {
        const std::string name = j["float"].get<std::string>();
        if (name == "nan") return Settings::Value(std::nanf(""));
        if (name == "inf") return Settings::Value(HUGE_VALF);
        if (name == "-inf") return Settings::Value(-HUGE_VALF);
    }
    return std::nullopt;
}

std::optional<Settings::Value> decodeValue(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto n = j.get<uint64_t>();
        if (n > INT_MAX) return std::nullopt;
        return Settings::Value(static_cast<int>(n));
    }
    if (j.is_number_integer()) {
        const auto n = j.get<int64_t>();
        if (n < INT_MIN || n > INT_MAX) return std::nullopt;
        return Settings::Value(static_cast<int>(n));
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        const float f = static_cast<float>(d);
        if (!std::isfinite(f)) return std::nullopt;
        // A whole number too precise for a float (a level of 16777217.0) is kept as the int.
        if (static_cast<double>(f) != d && std::trunc(d) == d && d >= INT_MIN && d <= INT_MAX)
            return Settings::Value(static_cast<int>(d));
        return Settings::Value(f);
    }
    if (j.is_string()) return Settings::Value(j.get<std::string>());
    if (j.is_object()) return decodeTagged(j);
    return std::nullopt;
}

// ---- Files.

struct Loaded {
    // Unreadable: the file is there but not ours to read (a permission error); not a bad file.
    enum Kind { Missing, Bad, Unreadable, Good } kind = Missing;
    Values values;  // what could be read as the game's types
    Json asRead;    // every key as it was
    std::string bytes;
    std::string problem;  // why a Bad file is bad
};

Loaded bad(std::string problem) {
    Loaded out;
    out.kind = Loaded::Bad;
    out.problem = std::move(problem);
    return out;
}

std::string errorText(const std::string& what) { return what + ": " + std::strerror(errno); }

Loaded decode(std::string bytes) {
    if (bytes.empty()) return bad("the file is empty");
    Json doc;
    struct TooDeep {};
    try {
        doc = Json::parse(bytes, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const TooDeep&) {
        return bad("values nested more than " + std::to_string(kMaxDepth) + " deep");
    } catch (const Json::parse_error& e) {
        return bad("not valid JSON at byte " + std::to_string(e.byte));
    } catch (const Json::exception& e) {
        return bad(std::string("the JSON reader refused it: ") + e.what());  // e.g. 1e400
    }
    if (!doc.is_object()) return bad("not a JSON object");
    Loaded out;
    for (const auto& [key, j] : doc.items())
        if (auto value = decodeValue(j)) out.values.emplace(key, std::move(*value));
    out.kind = Loaded::Good;
    out.asRead = std::move(doc);
    out.bytes = std::move(bytes);
    return out;
}

// Reads at most kMaxFileBytes + 1 bytes, so an oversized file is found without reading it all.
std::optional<std::string> readCapped(int fd) {
    std::string bytes;
    char buf[65536];
    while (bytes.size() <= kMaxFileBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    return bytes;
}

// `path` has been examined (a regular file or nothing); O_NONBLOCK and the fstat guard against
// it being swapped for a FIFO or a device since.
Loaded load(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return {};
        Loaded out = bad(errorText("cannot open it"));
        if (err == EACCES || err == EPERM) out.kind = Loaded::Unreadable;
        return out;
    }
    struct stat st {};
    std::optional<std::string> bytes;
    std::string problem;
    if (::fstat(fd, &st) != 0) problem = errorText("cannot examine it");
    else if (!S_ISREG(st.st_mode)) problem = "it is not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) problem = "it is larger than 1 MiB";
    else if (!(bytes = readCapped(fd))) problem = errorText("cannot read it");
    else if (bytes->size() > kMaxFileBytes) problem = "it is larger than 1 MiB";
    ::close(fd);
    if (!problem.empty()) return bad(problem);
    return decode(std::move(*bytes));
}

std::string folderOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// mkdir -p with owner-only permissions; failures show up when the file is written.
void makeFolders(const std::string& folder) {
    std::string prefix;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = folder.find('/', pos + 1);
        prefix = folder.substr(0, pos);
        if (!prefix.empty()) ::mkdir(prefix.c_str(), 0700);
    }
}

std::optional<std::string> writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errorText("write failed");
        }
        done += static_cast<size_t>(n);
    }
    return std::nullopt;
}

// Replaces `path` with `bytes` so that a crash at any moment leaves the old or the new file.
// Returns what went wrong, if anything.
std::optional<std::string> writeDurably(const std::string& path, const std::string& bytes) {
    std::string problem = writeFileSafely(path, bytes, 0600);
    if (problem.empty()) return std::nullopt;
    return problem;
}

std::string evidenceName(const std::string& path, int n) {
    return n == 0 ? path + ".bad" : path + ".bad." + std::to_string(n);
}
const std::string kLongestEvidenceSuffix = ".bad." + std::to_string(kMaxEvidence - 1);

// Where a piece of evidence went, or why it could not be kept.
struct Kept {
    bool ok = false;
    std::string text;
};

// Offers `place` the free names "<path>.bad", "<path>.bad.1", ... in turn (an older piece of
// evidence is never replaced); `place` returns 0 once done, EEXIST to try the next name, or
// another errno to give up.
template <class Place>
Kept placeEvidence(const std::string& path, const Place& place) {
    for (int n = 0; n < kMaxEvidence; ++n) {
        const std::string target = evidenceName(path, n);
        const int err = place(target);
        if (err == 0) return {true, "kept it as " + target};
        if (err != EEXIST)
            return {false, "could not keep a copy as " + target + ": " + std::strerror(err)};
    }
    return {false, "could not keep a copy: " + std::to_string(kMaxEvidence) + " are already there"};
}

// Moves a bad file out of the way.
Kept keepAsEvidence(const std::string& path) {
    return placeEvidence(path, [&](const std::string& target) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) return EEXIST;
        if (errno != ENOENT) return errno;
        return ::rename(path.c_str(), target.c_str()) == 0 ? 0 : errno;
    });
}

// Writes a copy of a file that is good but holds something the game could not read.
Kept copyAsEvidence(const std::string& path, const std::string& bytes) {
    return placeEvidence(path, [&](const std::string& target) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return errno;
        int err = writeAll(fd, bytes) ? errno : 0;
        if (!err && ::fsync(fd) != 0) err = errno;
        ::close(fd);
        if (err) ::unlink(target.c_str());
        return err == EEXIST ? EIO : err;
    });
}

// ---- Examining the path before anything is read, renamed or written.

// The problem with the settings file or the names kept beside it, if any.
std::string examineAll(FileTarget& main) {
    main = resolveFileTarget(main.path);
    if (!main.problem.empty()) return main.problem;
    const FileTarget backup = resolveFileTarget(main.path + ".bak");
    if (!backup.problem.empty()) return "its backup " + main.path + ".bak: " + backup.problem;
    // The longest names made beside it: a kept copy of a bad backup, the backup's temporary file.
    for (const char* suffix : {kLongestEvidenceSuffix.c_str(), ".tmp.XXXXXX"}) {
        struct stat st {};
        const std::string longest = main.path + ".bak" + suffix;
        if (::lstat(longest.c_str(), &st) != 0 && errno == ENAMETOOLONG)
            return "the name is too long to keep copies beside it";
    }
    return "";
}

// Floats compare bit for bit, so writing NaN again is no change and -0 replaces 0.
bool sameStored(const Settings::Value& a, const Settings::Value& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb) return floatBits(*fa) == floatBits(*fb);
    return a == b;
}

std::string traceText(const Settings::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return Trace::number(*f);
    return Trace::quote(std::get<std::string>(v));
}

}  // namespace

std::string Settings::defaultPath() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home) return "football-settings.json";
        base = std::string(home) + "/.local/share";
    }
    return base + "/football/settings.json";
}

void Settings::openInMemory() {
    values_.clear();
    path_.clear();
    dirty_ = false;
    onDisk_.reset();
    failing_ = false;
    asRead() = AsRead{};
}

void Settings::detachFromFile() {
    path_.clear();
    dirty_ = false;
    onDisk_.reset();
    failing_ = false;
}

std::string Settings::document() { return encode(values_, asRead().values).dump(); }

std::string Settings::openDocument(const std::string& json) {
    openInMemory();
    Loaded doc = decode(json);
    if (doc.kind != Loaded::Good) return doc.problem;
    values_ = std::move(doc.values);
    asRead().values = std::move(doc.asRead);
    asRead().bytes = std::move(doc.bytes);
    return "";
}

std::string Settings::open(const std::string& path) {
    openInMemory();
    makeFolders(folderOf(path));
    FileTarget file{path, ""};
    if (const std::string problem = examineAll(file); !problem.empty())
        return "cannot use the settings file " + path + ": " + problem;
    path_ = file.path;

    Loaded main = load(path_);
    const auto take = [](Loaded& from) {
        values_ = std::move(from.values);
        asRead().values = std::move(from.asRead);
        asRead().bytes = std::move(from.bytes);
    };
    if (main.kind == Loaded::Good) {
        onDisk_ = main.bytes;
        take(main);
        return "";
    }
    const std::string backupPath = path_ + ".bak";
    Loaded backup = load(backupPath);
    // A file another user keeps from us is no damage to repair: leave it all as it is.
    for (const auto& [loaded, name] : {std::pair(&main, path_), std::pair(&backup, backupPath)}) {
        if (loaded->kind != Loaded::Unreadable) continue;
        const std::string problem = "cannot use the settings file " + path + ": " +
                                    (name == path_ ? "" : "its backup " + name + ": ") + loaded->problem;
        openInMemory();
        return problem;
    }
    if (main.kind == Loaded::Missing && backup.kind == Loaded::Missing) return "";  // first run

    std::string warning = "settings file " + path_;
    bool evidenceKept = true;
    const auto keep = [&](const std::string& file) {
        const Kept kept = keepAsEvidence(file);
        evidenceKept = evidenceKept && kept.ok;
        return kept.text;
    };
    if (main.kind == Loaded::Bad)
        warning += " is unusable (" + main.problem + "); " + keep(path_);
    else
        warning += " is missing";
    if (backup.kind == Loaded::Good) {
        take(backup);
        warning += "; restored the backup " + backupPath;
    } else {
        if (backup.kind == Loaded::Bad)
            warning += "; the backup is unusable too (" + backup.problem + "); " + keep(backupPath);
        warning += "; starting from defaults";
    }
    if (!evidenceKept) {
        // Saving would replace the only copy of what went wrong.
        Log::warning(warning + "; playing without saving");
        path_.clear();
        return "";
    }
    Log::warning(warning);
    // Write the recovered state back at once, so the next start finds a good file.
    dirty_ = true;
    save();
    return "";
}

bool Settings::hasKey(const std::string& key) {
    return values_.count(key) != 0 || asRead().values.contains(key);
}

std::optional<Settings::Value> Settings::stored(const std::string& key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// A stored value the game cannot read as the type it asks for: say so once, and keep the file
// as read before any save replaces it.
void Settings::judgeStored(const std::string& key, const char* wanted) {
    AsRead& read = asRead();
    if (!read.values.contains(key) || !read.warned.insert(key).second) return;
    std::string warning = "settings file " + path_ + ": " + Trace::quote(key) + " holds " +
                          read.values[key].dump() + ", not " + wanted + "; using the default";
    if (!path_.empty() && read.evidence.empty()) {
        const Kept kept = copyAsEvidence(path_, read.bytes);
        read.evidence = kept.ok ? kept.text : "";
        warning += "; " + kept.text;
    } else if (!read.evidence.empty()) {
        warning += "; " + read.evidence;
    }
    Log::warning(warning);
}

int Settings::getInt(const std::string& key, int fallback) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (const int* v = std::get_if<int>(&it->second)) return *v;
        const float* f = std::get_if<float>(&it->second);
        if (f && std::trunc(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f)
            return static_cast<int>(*f);
    }
    judgeStored(key, "a whole number");
    return fallback;
}

int Settings::getCount(const std::string& key) {
    const int v = getInt(key, 0);
    if (v >= 0) return v;
    judgeStored(key, "a count of 0 or more");
    return 0;
}

float Settings::getFloat(const std::string& key, float fallback) {
    const auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    if (v) return *v;
    judgeStored(key, "a number with a fraction");
    return fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) {
    const auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    if (v) return *v;
    judgeStored(key, "a text");
    return fallback;
}

void Settings::setInt(const std::string& key, int v) { set(key, v); }
void Settings::setFloat(const std::string& key, float v) { set(key, v); }
void Settings::setString(const std::string& key, const std::string& v) { set(key, v); }

void Settings::set(const std::string& key, Value v) {
    if (!isValidUtf8(key)) {
        // Keys are the game's own names; one that is not text cannot be a JSON key.
        Log::warning("settings key " + Trace::quote(key) + " is not valid UTF-8; not stored");
        return;
    }
    const auto it = values_.find(key);
    if (it != values_.end() && sameStored(it->second, v)) return;
    Trace::setting(key, traceText(v));
    values_[key] = std::move(v);
    asRead().values.erase(key);
    dirty_ = true;
}

void Settings::deleteKey(const std::string& key) {
    const bool had = values_.erase(key) + asRead().values.erase(key) != 0;
    if (!had) return;
    Trace::setting(key, "deleted");
    dirty_ = true;
}

void Settings::deleteAll() {
    std::set<std::string> keys;
    for (const auto& [key, value] : values_) keys.insert(key);
    for (const auto& [key, value] : asRead().values.items()) keys.insert(key);
    for (const std::string& key : keys) Trace::setting(key, "deleted");
    if (!keys.empty()) dirty_ = true;
    values_.clear();
    asRead().values = Json::object();
}

bool Settings::save() { return write(true); }

bool Settings::saveReplacingBackup() {
    dirty_ = true;
    if (!write(false)) return false;
    if (path_.empty()) return true;
    const std::string backup = path_ + ".bak";
    if (onDisk_ && !writeDurably(backup, *onDisk_)) return true;
    // No new file to copy, or the copy failed: no backup is better than the old one.
    if (::unlink(backup.c_str()) == 0 || errno == ENOENT) return true;
    Log::warning("could not renew the backup of " + path_ + ": " + errorText("cannot remove " + backup));
    return false;
}

bool Settings::write(bool backUpPrevious) {
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    std::string bytes;
    try {
        bytes = encode(values_, asRead().values).dump(2) + "\n";
    } catch (const Json::exception&) {
        bytes.clear();
    }
    std::optional<std::string> problem;
    if (bytes.empty()) problem = "the settings could not be written as JSON; the old file is kept";
    if (!problem && onDisk_ == bytes) {
        dirty_ = false;
        return true;
    }
    std::optional<std::string> backupProblem;
    if (!problem && onDisk_ && backUpPrevious) backupProblem = writeDurably(path_ + ".bak", *onDisk_);
    if (!problem) problem = writeDurably(path_, bytes);
    // A folder that takes no file fails both writes: that is one failure to report.
    if (backupProblem && !problem && !failing_)
        Log::warning("could not keep the backup of " + path_ + ": " + *backupProblem);
    if (problem) {
        if (!failing_)
            Log::warning("could not save settings to " + path_ + ": " + *problem);
        failing_ = true;
        return false;
    }
    if (failing_) Log::info("settings saved to " + path_ + " again");
    failing_ = false;
    onDisk_ = std::move(bytes);
    dirty_ = false;
    return true;
}

}  // namespace engine
