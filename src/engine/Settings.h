// Persistent key-value settings (ints, floats, strings), one JSON document on disk.
//
// Every change is saved by the end of the frame in which it was made: the document is written
// to a temporary file in the same folder, fsynced and renamed over the old one, and the folder
// is fsynced, so a crash keeps either the old or the new file. The previous good file is kept
// as "<file>.bak". A missing, empty, truncated or garbage file falls back to the backup, else
// to defaults, with one warning line; the bad file is kept as "<file>.bad" for inspection
// (or "<file>.bad.1", ... when an older one is already there: evidence is never overwritten).
// Strings are any bytes: valid UTF-8 is stored as a JSON string, anything else as its hex.
// Floats that JSON cannot hold (inf, nan) are stored by name. A getter of the wrong type
// returns its fallback. Every change is traced as a "setting" event.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    using Value = std::variant<int, float, std::string>;

    // Loads from `path` (or starts empty when there is nothing good to load).
    static void open(const std::string& path);
    static void openInMemory();  // tests: nothing touches the disk
    static const std::string& path() { return path_; }
    static std::string defaultPath();  // $XDG_DATA_HOME/football/settings.json, or ~/.local/share/...

    static bool hasKey(const std::string& key);
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static void setInt(const std::string& key, int v);
    static void setFloat(const std::string& key, float v);
    static void setString(const std::string& key, const std::string& v);
    static void deleteKey(const std::string& key);
    static void deleteAll();

    // Writes now if anything changed; false (with a warning) when the write failed, in which
    // case the old file is kept and the settings stay dirty, so the next save tries again.
    static bool save();
    static bool dirty() { return dirty_; }

private:
    static void set(const std::string& key, Value v);
    static std::map<std::string, Value> values_;
    static std::string path_;
    static bool dirty_;
    static std::optional<std::string> onDisk_;  // the bytes of the good file at path_, if any
    static bool failing_;                       // the last save failed (warn once per streak)
};

}  // namespace engine
