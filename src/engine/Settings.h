// Persistent key-value settings (ints, floats, strings), one JSON document on disk.
//
// Every change is saved by the end of the frame in which it was made: the document is written
// to a temporary file in the same folder, fsynced and renamed over the old one, and the folder
// is fsynced, so a crash keeps either the old or the new file. The previous good file is kept
// as "<file>.bak". A missing, empty, truncated, oversized (over 1 MiB) or garbage file, or one
// the JSON reader rejects for any reason, falls back to the backup, else to defaults, with one
// warning line; the bad file is kept as "<file>.bad" for inspection (or "<file>.bad.1", ...
// when an older one is already there: evidence is never overwritten).
// Keys are judged only when read: a key the game does not know, or a value of a kind it does
// not use, is written back exactly as it was read until the game sets or deletes that key. A
// stored value read with a getter of another type warns once, keeps a copy of the file as read
// beside it, and returns the fallback; a whole float (7.0) reads as the int 7.
// A symlinked file is read and saved through to its target. A path that cannot be examined
// (a folder on the way that is a file or not searchable, a name too long for the kept copies)
// or that is no regular file (a device, a FIFO), and a file or backup the game may not read
// (another user's), is never read, renamed or replaced: open() says why and the settings live
// in memory only. Files are written by writeFileSafely (SafeFile.h).
// Strings are any bytes: valid UTF-8 is stored as a JSON string, anything else as its hex.
// Floats that JSON cannot hold (inf, nan) are stored by name. Every change is traced as a
// "setting" event.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    using Value = std::variant<int, float, std::string>;

    // Loads from `path` (or starts empty when there is nothing good to load). Returns why the
    // path cannot hold the settings, if it cannot; the settings are then in memory only.
    static std::string open(const std::string& path);
    static void openInMemory();  // tests: nothing touches the disk
    // Keeps what is loaded but never writes again: later changes live in memory only and the
    // file is left exactly as it was (a batch of matches replaying fixed progress).
    static void detachFromFile();
    // The settings as one JSON document, as the file would hold them now (recordings keep it).
    static std::string document();
    // In memory only, from such a document (replays); why it cannot be read, if it cannot.
    static std::string openDocument(const std::string& json);
    static const std::string& path() { return path_; }
    static std::string defaultPath();  // $XDG_DATA_HOME/football/settings.json, or ~/.local/share/...

    static bool hasKey(const std::string& key);
    // The value under `key` with the type it was stored as; none when missing or when the file
    // holds a kind of value the game does not use there.
    static std::optional<Value> stored(const std::string& key);
    static int getInt(const std::string& key, int fallback = 0);
    static float getFloat(const std::string& key, float fallback = 0);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    // A stored count (a level): a negative one is read as 0 and reported as a value of the wrong
    // type is, the file keeping it as it was.
    static int getCount(const std::string& key);
    static void setInt(const std::string& key, int v);
    static void setFloat(const std::string& key, float v);
    static void setString(const std::string& key, const std::string& v);
    static void deleteKey(const std::string& key);
    static void deleteAll();

    // Writes now if anything changed; false (with a warning) when the write failed, in which
    // case the old file is kept and the settings stay dirty, so the next save tries again.
    static bool save();
    // Starting over: writes now, and the backup becomes a copy of the new file instead of the
    // previous one, so nothing older survives beside it (a backup that cannot be renewed is
    // removed). False (with a warning) when the file could not be written or the old backup
    // could not be removed.
    static bool saveReplacingBackup();
    static bool dirty() { return dirty_; }

private:
    static bool write(bool backUpPrevious);
    static void set(const std::string& key, Value v);
    static void judgeStored(const std::string& key, const char* wanted);
    static std::map<std::string, Value> values_;
    static std::string path_;
    static bool dirty_;
    static std::optional<std::string> onDisk_;  // the bytes of the good file at path_, if any
    static bool failing_;                       // the last save failed (warn once per streak)
};

}  // namespace engine
