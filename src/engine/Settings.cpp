#include "engine/Settings.h"

#include "engine/Log.h"
#include "engine/Trace.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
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

Json encode(const Values& values) {
    Json doc = Json::object();
    for (const auto& [key, value] : values) {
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
        const float f = static_cast<float>(j.get<double>());
        if (!std::isfinite(f)) return std::nullopt;
        return Settings::Value(f);
    }
    if (j.is_string()) return Settings::Value(j.get<std::string>());
    if (j.is_object()) return decodeTagged(j);
    return std::nullopt;
}

// ---- Files.

struct Loaded {
    enum Kind { Missing, Bad, Good } kind = Missing;
    Values values;
    std::string bytes;
    std::string problem;  // why a Bad file is bad
};

std::string errorText(const std::string& what) { return what + ": " + std::strerror(errno); }

Loaded decode(std::string bytes) {
    Loaded out;
    out.kind = Loaded::Bad;
    if (bytes.empty()) {
        out.problem = "the file is empty";
        return out;
    }
    Json doc;
    try {
        doc = Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        out.problem = "not valid JSON at byte " + std::to_string(e.byte);
        return out;
    }
    if (!doc.is_object()) {
        out.problem = "not a JSON object";
        return out;
    }
    for (const auto& [key, j] : doc.items()) {
        const auto value = decodeValue(j);
        if (!value) {
            out.problem = "unsupported value for " + Trace::quote(key);
            return out;
        }
        out.values.emplace(key, *value);
    }
    out.kind = Loaded::Good;
    out.bytes = std::move(bytes);
    return out;
}

Loaded load(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        Loaded out;
        out.kind = Loaded::Bad;
        out.problem = errorText("cannot open it");
        return out;
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Loaded out;
            out.kind = Loaded::Bad;
            out.problem = errorText("cannot read it");
            ::close(fd);
            return out;
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return decode(std::move(bytes));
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

std::optional<std::string> syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errorText("cannot open the folder " + folder);
    // EINVAL: the file system has no folder sync to offer, so the rename is as durable as it gets.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    const std::optional<std::string> problem =
        ok ? std::nullopt : std::optional(errorText("folder sync failed"));
    ::close(fd);
    return problem;
}

// Replaces `path` with `bytes` so that a crash at any moment leaves the old or the new file.
// Returns what went wrong, if anything.
std::optional<std::string> writeDurably(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errorText("cannot create " + temp);
    std::optional<std::string> problem = writeAll(fd, bytes);
    if (!problem && ::fsync(fd) != 0) problem = errorText("fsync failed");
    if (::close(fd) != 0 && !problem) problem = errorText("close failed");
    if (!problem && ::rename(temp.c_str(), path.c_str()) != 0) problem = errorText("rename failed");
    if (problem) {
        ::unlink(temp.c_str());
        return *problem + "; the old file is kept";
    }
    if (auto folderProblem = syncFolder(folderOf(path)))
        return *folderProblem + "; the new file may not survive a power loss";
    return std::nullopt;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Moves a bad file out of the way to "<path>.bad" (or .bad.1, .bad.2, ... so an older piece of
// evidence is never replaced) and says where it went.
std::string keepAsEvidence(const std::string& path) {
    std::string target = path + ".bad";
    for (int n = 1; exists(target); ++n) target = path + ".bad." + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0)
        return "could not keep a copy (" + errorText("rename to " + target) + ")";
    return "kept it as " + target;
}

// Floats compare bit for bit, so writing NaN again is no change and -0 replaces 0.
bool sameStored(const Settings::Value& a, const Settings::Value& b) {
    const float* fa = std::get_if<float>(&a);
    const float* fb = std::get_if<float>(&b);
    if (fa && fb) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(*fb);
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
}

void Settings::open(const std::string& path) {
    openInMemory();
    path_ = path;
    makeFolders(folderOf(path));

    Loaded main = load(path);
    if (main.kind == Loaded::Good) {
        values_ = std::move(main.values);
        onDisk_ = std::move(main.bytes);
        return;
    }
    const std::string backupPath = path + ".bak";
    Loaded backup = load(backupPath);
    if (main.kind == Loaded::Missing && backup.kind == Loaded::Missing) return;  // first run

    std::string warning = "settings file " + path;
    if (main.kind == Loaded::Bad)
        warning += " is unusable (" + main.problem + "); " + keepAsEvidence(path);
    else
        warning += " is missing";
    if (backup.kind == Loaded::Good) {
        values_ = std::move(backup.values);
        warning += "; restored the backup " + backupPath;
    } else {
        if (backup.kind == Loaded::Bad)
            warning += "; the backup is unusable too (" + backup.problem + "); " +
                       keepAsEvidence(backupPath);
        warning += "; starting from defaults";
    }
    Log::warning(warning);
    // Write the recovered state back at once, so the next start finds a good file.
    dirty_ = true;
    save();
}

bool Settings::hasKey(const std::string& key) { return values_.count(key) != 0; }

int Settings::getInt(const std::string& key, int fallback) {
    const auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

float Settings::getFloat(const std::string& key, float fallback) {
    const auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) {
    const auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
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
    dirty_ = true;
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    Trace::setting(key, "deleted");
    dirty_ = true;
}

void Settings::deleteAll() {
    for (const auto& [key, value] : values_) Trace::setting(key, "deleted");
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool Settings::save() {
    if (!dirty_) return true;
    if (path_.empty()) {
        dirty_ = false;
        return true;
    }
    std::string bytes;
    try {
        bytes = encode(values_).dump(2) + "\n";
    } catch (const Json::exception&) {
        bytes.clear();
    }
    std::optional<std::string> problem;
    if (bytes.empty()) problem = "the settings could not be written as JSON; the old file is kept";
    if (!problem && onDisk_ == bytes) {
        dirty_ = false;
        return true;
    }
    if (!problem && onDisk_) {
        if (auto backupProblem = writeDurably(path_ + ".bak", *onDisk_); backupProblem && !failing_)
            Log::warning("could not keep the backup of " + path_ + ": " + *backupProblem);
    }
    if (!problem) problem = writeDurably(path_, bytes);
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
