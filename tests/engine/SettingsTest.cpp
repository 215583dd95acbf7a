// Stored settings: typed values round-trip through the file, a damaged file falls back to the
// backup or to defaults with one warning and a kept copy, a failed save keeps the old file,
// and a save killed at any moment leaves the old or the new document, never a torn one.
#include "engine/CharConv.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/Trace.h"

#include "NotRoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Nothing means the file could not be opened. Comparing the result with an optional therefore
// checks presence and bytes at once, as the tests do for the kept .bad copies.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is closed on return, so the bytes are in place before a following Settings::open. A
// missing folder is not reported: nothing is written then.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What is stored under `key`, with its type; the typed getters agree with it.
std::optional<Settings::Value> stored(const std::string& key) {
    const std::optional<Settings::Value> v = Settings::stored(key);
    if (!v) return v;
    if (const int* i = std::get_if<int>(&*v)) {
        // The fallback is picked to differ from the stored value, so a getter that wrongly falls
        // back is noticed: a stored 1 is asked for with fallback 2, any other int with 1.
        EXPECT_EQ(Settings::getInt(key, *i == 1 ? 2 : 1), *i) << key;
    } else if (const float* f = std::get_if<float>(&*v)) {
        // Compared by bits because NaN is unequal to itself and -0 equals 0, so a plain comparison
        // would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(engine::floatBits(Settings::getFloat(key, *f == 1 ? 2.f : 1.f)), engine::floatBits(*f)) << key;
    } else {
        EXPECT_EQ(Settings::getString(key, std::get<std::string>(*v) + "x"), std::get<std::string>(*v)) << key;
    }
    return v;
}

// Floats compare bit for bit (so -0 stays -0), any NaN matches any NaN.
bool sameValue(const Settings::Value& a, const Settings::Value& b) {
    // The type is part of the value: int 3 and float 3.0 are different settings even though the
    // numbers match.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return (std::isnan(*fa) && std::isnan(fb)) || engine::floatBits(*fa) == engine::floatBits(fb);
    }
    return a == b;
}

// Names the type as well as the value, so a failure message tells an int that came back as a float
// from one that came back changed.
std::string describe(const Settings::Value& v) {
    if (const int* i = std::get_if<int>(&v)) return "int " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "float " + Trace::number(*f);
    return "string " + Trace::quote(std::get<std::string>(v));
}

// Settings and Log keep global state, so each test gets its own folder here and both are reset
// afterwards. Whatever is logged above Info level lands in warnings; tests that open several files
// clear it between them.
struct SettingsFiles : ::testing::Test {
    std::string dir;
    std::string file;
    std::vector<std::string> warnings;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "football-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir + "/settings.json";
        Log::setSink([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) warnings.push_back(line);
        });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it goes before the fixture does.
        Log::setSink({});
        // Moves the global settings off the file before its folder is deleted, so later tests do
        // not start with a path that is gone.
        Settings::openInMemory();
        fs::remove_all(dir);
    }
};

struct Entry {
    std::string key;
    Settings::Value value;
};

// Values that a text format easily changes: the ends of the int and float ranges, -0, infinities
// and NaN, characters that need escaping, and byte strings that are not valid UTF-8. The text
// {"hex":"41"} has to come back as those characters and not be decoded as a tag. The string with
// an embedded zero is built with its length, since it would otherwise end after "a".
std::vector<Entry> awkwardEntries() {
    std::string controls;
    // Starts at 1 because the zero byte has a row of its own.
    for (int c = 1; c < 32; ++c) controls += static_cast<char>(c);
    controls += '\x7f';
    std::string everyByte;
    // From 0x80 on the bytes do not form valid UTF-8 in this order, so this string cannot be
    // stored as plain JSON text.
    for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
    return {
        {"int zero", 0},
        {"int negative", -17},
        {"int min", INT_MIN},
        {"int max", INT_MAX},
        {"float tenth", 0.1f},
        {"float whole", 3.0f},
        {"float negative zero", -0.0f},
        {"float denormal", FLT_TRUE_MIN},
        {"float max", FLT_MAX},
        {"float lowest", -FLT_MAX},
        {"float inf", INFINITY},
        {"float minus inf", -INFINITY},
        {"float nan", NAN},
        {"empty", std::string()},
        {"quotes", std::string("say \"hi\" and 'bye'")},
        {"backslashes", std::string("C:\\games\\\\football\\")},
        {"line breaks", std::string("one\ntwo\r\nthree\ttab")},
        {"control bytes", controls},
        {"utf-8", std::string("Gol! ⚽ Ölçü 日本語 🏆")},
        {"looks like a tag", std::string(R"({"hex":"41"})")},
        {"embedded nul", std::string("a\0b", 3)},
        {"invalid: stray bytes", std::string("\xff\xfe")},
        {"invalid: bad continuation", std::string("\xc3\x28")},
        {"invalid: cut short", std::string("ok \xe2\x82")},
        {"invalid: surrogate", std::string("\xed\xa0\x80")},
        {"invalid: overlong", std::string("\xc0\xaf")},
        {"invalid: beyond U+10FFFF", std::string("\xf4\x90\x80\x80")},
        {"invalid: lone continuation", std::string("\x80")},
        {"invalid: latin-1", std::string("caf\xe9")},
        {"invalid: every byte", everyByte},
        {"naïve key ⚽", 7},
        {"", std::string("empty key")},
    };
}

TEST_F(SettingsFiles, EveryValueComesBackWithItsType) {
    Settings::open(file);
    const std::vector<Entry> entries = awkwardEntries();
    for (const Entry& e : entries) {
        if (const int* i = std::get_if<int>(&e.value)) Settings::setInt(e.key, *i);
        else if (const float* f = std::get_if<float>(&e.value)) Settings::setFloat(e.key, *f);
        else Settings::setString(e.key, std::get<std::string>(e.value));
    }
    ASSERT_TRUE(Settings::dirty());
    ASSERT_TRUE(Settings::save());
    EXPECT_FALSE(Settings::dirty());

    // Drops the values held in memory, so what is read after the next open must have come from the
    // file.
    Settings::openInMemory();
    Settings::open(file);
    for (const Entry& e : entries) {
        const auto got = stored(e.key);
        ASSERT_TRUE(got) << Trace::quote(e.key) << " is missing";
        // Goes through sameValue rather than ==, as the NaN row would fail against itself.
        EXPECT_TRUE(sameValue(*got, e.value))
            << Trace::quote(e.key) << ": stored " << describe(e.value) << ", loaded " << describe(*got);
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();

    // The file stays a plain, readable JSON document.
    const auto doc = nlohmann::json::parse(*readFile(file));
    // The number's spelling carries the type: 3.0f has to be written with a fraction or exponent,
    // or the parser would take it for an integer.
    EXPECT_TRUE(doc["int max"].is_number_integer());
    EXPECT_TRUE(doc["float whole"].is_number_float());
    EXPECT_EQ(doc["utf-8"], "Gol! ⚽ Ölçü 日本語 🏆");
}

TEST_F(SettingsFiles, AKeyThatIsNotTextIsRefusedWithAWarning) {
    Settings::open(file);
    // 0xff cannot occur in UTF-8, so this key has no JSON spelling. The set is dropped as a whole:
    // no key appears and the settings do not become dirty.
    Settings::setInt("bad\xff key", 1);
    EXPECT_FALSE(Settings::hasKey("bad\xff key"));
    EXPECT_FALSE(Settings::dirty());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SettingsFiles, GettersOfTheWrongTypeReturnTheirFallback) {
    Settings::openInMemory();
    Settings::setInt("level", 4);
    Settings::setString("name", "Ann");
    // An int set by the game is not widened: "level" holds 4, yet getFloat returns -1.
    EXPECT_EQ(Settings::getFloat("level", -1), -1);
    EXPECT_EQ(Settings::getString("level", "none"), "none");
    EXPECT_EQ(Settings::getInt("name", -1), -1);
    EXPECT_EQ(Settings::getInt("missing", 9), 9);
    Settings::setFloat("level", 4.5f);  // a set replaces the type as well
    EXPECT_EQ(Settings::getFloat("level"), 4.5f);
    // Nor is a float cut down: with 4.5 stored, getInt gives its fallback and not 4.
    EXPECT_EQ(Settings::getInt("level", -1), -1);
}

TEST_F(SettingsFiles, DeletingIsPersistedToo) {
    Settings::open(file);
    Settings::setInt("a", 1);
    Settings::setInt("b", 2);
    Settings::save();
    Settings::deleteKey("a");
    // Removing a key counts as a change. If it did not mark the settings dirty, a save that skips
    // unchanged settings would bring the key back on the next start.
    EXPECT_TRUE(Settings::dirty());
    Settings::save();
    // Opening the same path again replaces what is in memory with what the file holds, so the
    // checks below see the saved state.
    Settings::open(file);
    EXPECT_FALSE(Settings::hasKey("a"));
    EXPECT_EQ(Settings::getInt("b"), 2);
    // The emptied settings have to be written too; "b" would otherwise return from the file.
    Settings::deleteAll();
    Settings::save();
    Settings::open(file);
    EXPECT_FALSE(Settings::hasKey("b"));
}

TEST_F(SettingsFiles, DetachedSettingsKeepWhatWasReadAndNeverWrite) {
    { std::ofstream(file) << R"({"PlayerName": "Ann", "TotalLevel": 4, "Odd": [1, 2]})"; }
    const std::optional<std::string> before = readFile(file);
    Settings::open(file);
    // Comes after open, because the values are read from the file first and only the tie to it is
    // cut.
    Settings::detachFromFile();
    EXPECT_EQ("Ann", Settings::getString("PlayerName"));
    Settings::setInt("TotalLevel", 9);
    Settings::deleteKey("PlayerName");
    // A detached save reports success although nothing is written, so callers need no special
    // case. The new level below is then read from memory.
    EXPECT_TRUE(Settings::save());
    EXPECT_EQ(9, Settings::getInt("TotalLevel"));
    EXPECT_EQ(before, readFile(file));
    EXPECT_FALSE(fs::exists(file + ".bak")) << "nothing is written beside it either";
}

// Which document the settings must come from. The main and backup texts differ in both values,
// level 3 and Ann against level 2 and Bob, so the checks can tell them apart.
enum class Source { Main, Backup, Defaults };

// A missing optional means that file does not exist, which differs from an empty text. The last
// two flags say whether the exact bytes of each file must turn up beside it, at .bad for the main
// file and .bak.bad for the backup.
struct DamageCase {
    const char* name;
    std::optional<std::string> main, backup;
    Source expected;
    size_t warnings;
    bool mainKeptAsBad, backupKeptAsBad;
};

// 1 MiB, 1048576 bytes. The oversized rows append this many spaces to a good document; trailing
// spaces are valid JSON, so size alone makes them bad.
constexpr size_t kMaxSettingsBytes = 1 << 20;
const std::string kGood = R"({"CurrentLevel": 3, "PlayerName": "Ann"})";
const std::string kOlder = R"({"CurrentLevel": 2, "PlayerName": "Bob"})";
// The good text is 40 characters, so this keeps the first 20 and ends just after the comma behind
// the level. The 3 is still readable there, but the rows expect the backup's 2: nothing is
// salvaged from a damaged document.
const std::string kTruncated = kGood.substr(0, kGood.size() / 2);
// Built with an explicit length because the text begins with a zero byte, which would otherwise
// end it at once.
const std::string kGarbage("\x00\x13\xff not json at all \xfe", 22);

TEST_F(SettingsFiles, DamagedFilesFallBackWithOneWarningAndAKeptCopy) {
    // Damage is judged for the document as a whole: 1e400 is beyond the largest double, about
    // 1.8e308, and costs the whole file. A bad backup beside a good main file brings no warning
    // and no kept copy. Half a million brackets each way make 1000011 bytes, under the 1 MiB
    // limit, so that row is turned down for its depth and must not exhaust the stack. Two bad
    // files still give one warning.
    const DamageCase cases[] = {
        {"fresh start", std::nullopt, std::nullopt, Source::Defaults, 0, false, false},
        {"good file", kGood, kOlder, Source::Main, 0, false, false},
        {"good file, damaged backup", kGood, kGarbage, Source::Main, 0, false, false},
        {"missing, backup", std::nullopt, kOlder, Source::Backup, 1, false, false},
        {"missing, damaged backup", std::nullopt, kGarbage, Source::Defaults, 1, false, true},
        {"empty, backup", "", kOlder, Source::Backup, 1, true, false},
        {"empty, no backup", "", std::nullopt, Source::Defaults, 1, true, false},
        {"truncated, backup", kTruncated, kOlder, Source::Backup, 1, true, false},
        {"truncated, no backup", kTruncated, std::nullopt, Source::Defaults, 1, true, false},
        {"truncated, damaged backup", kTruncated, kGarbage, Source::Defaults, 1, true, true},
        {"garbage, backup", kGarbage, kOlder, Source::Backup, 1, true, false},
        {"garbage, no backup", kGarbage, std::nullopt, Source::Defaults, 1, true, false},
        {"whitespace only", "  \n", kOlder, Source::Backup, 1, true, false},
        {"not an object", "[1, 2, 3]", kOlder, Source::Backup, 1, true, false},
        {"number too large for a double", R"({"TotalLevel": 1e400})", kOlder, Source::Backup, 1, true, false},
        {"too large, no backup", R"({"TotalLevel": -1e400})", std::nullopt, Source::Defaults, 1, true, false},
        {"nested too deep", R"({"CurrentLevel": 3, "Later": )" + std::string(65, '[') + std::string(65, ']') + "}",
         kOlder, Source::Backup, 1, true, false},
        {"nested half a million deep", "{\"Later\": " + std::string(500000, '[') + std::string(500000, ']') + "}",
         std::nullopt, Source::Defaults, 1, true, false},
        {"larger than 1 MiB", kGood + std::string(kMaxSettingsBytes, ' '), kOlder, Source::Backup, 1, true, false},
        {"larger than 1 MiB, backup too", kGood + std::string(kMaxSettingsBytes, ' '),
         kOlder + std::string(kMaxSettingsBytes, ' '), Source::Defaults, 1, true, true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per row keeps the .bad and .bak files of one row from being found by the next.
        const std::string caseDir = dir + "/" + c.name;
        fs::create_directory(caseDir);
        const std::string path = caseDir + "/settings.json";
        if (c.main) writeFile(path, *c.main);
        if (c.backup) writeFile(path + ".bak", *c.backup);

        warnings.clear();
        Settings::open(path);
        EXPECT_EQ(warnings.size(), c.warnings) << (warnings.empty() ? "" : warnings.front());

        // Run twice per row, right after the recovery and again after a second open, so both
        // starts are held to the same values.
        const auto check = [&] {
            switch (c.expected) {
            case Source::Main:
                EXPECT_EQ(Settings::getInt("CurrentLevel"), 3);
                EXPECT_EQ(Settings::getString("PlayerName"), "Ann");
                break;
            case Source::Backup:
                EXPECT_EQ(Settings::getInt("CurrentLevel"), 2);
                EXPECT_EQ(Settings::getString("PlayerName"), "Bob");
                break;
            case Source::Defaults:
                EXPECT_FALSE(Settings::hasKey("CurrentLevel"));
                EXPECT_FALSE(Settings::hasKey("PlayerName"));
                break;
            }
        };
        check();
        // The recovery leaves nothing unsaved: a later save has no pending change from it.
        EXPECT_FALSE(Settings::dirty());
        // Expects either the untouched original bytes or no file at all, so a needless copy fails
        // just as a missing one does.
        EXPECT_EQ(readFile(path + ".bad"), c.mainKeptAsBad ? c.main : std::nullopt);
        EXPECT_EQ(readFile(path + ".bak.bad"), c.backupKeptAsBad ? c.backup : std::nullopt);

        // The recovered state was written back: the next start is clean and the same.
        warnings.clear();
        // No save is called between the two opens. A quiet second start therefore shows that open
        // itself put the files in order.
        Settings::open(path);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        check();
    }
}

TEST_F(SettingsFiles, OlderEvidenceIsNeverOverwritten) {
    // The plain .bad name is taken from the start, so the first damaged file goes to .bad.1 and
    // the second to .bad.2.
    writeFile(file + ".bad", "first evidence");
    writeFile(file, kGarbage);
    Settings::open(file);
    // Damages the same path again after the first recovery, so the second open has to step over
    // two taken names.
    writeFile(file, kTruncated);
    Settings::open(file);
    EXPECT_EQ(readFile(file + ".bad"), "first evidence");
    EXPECT_EQ(readFile(file + ".bad.1"), kGarbage);
    EXPECT_EQ(readFile(file + ".bad.2"), kTruncated);
    EXPECT_EQ(warnings.size(), 2u);
    // The warning names the copy it made, so the player can find the right one among several.
    EXPECT_NE(warnings.back().find(".bad.2"), std::string::npos) << warnings.back();
}

// Picks the typed getter a row reads its value with, as the same JSON text can suit one getter and
// not another.
enum class Getter { Int, Float, String };

// A good file with one value the game reads as another type: the player's other settings stay,
// the reader gets its fallback with one warning, and the file as it was is kept beside it
// before any save can replace it.
TEST_F(SettingsFiles, AStoredValueOfTheWrongTypeWarnsAndKeepsTheEvidence) {
    struct Case {
        const char* name;
        std::string value;  // the JSON text stored under "Key"
        Getter getter;
        std::optional<Settings::Value> read;  // none: the fallback, with a warning
    };
    // A number reads as an int when it is whole and in range, however it is spelled: 7e2 gives
    // 700. 16777217 is 2^24 + 1, which a float would round to 16777216, so the value may not pass
    // through a float. 3e9 is whole but above INT_MAX, 2147483647, and 1e300 is above the largest
    // float, about 3.4e38. In the last row "g" is no hex digit.
    const Case cases[] = {
        {"int as text", R"("7")", Getter::Int, std::nullopt},
        {"int as a whole float", "7.0", Getter::Int, 7},
        {"int as a whole float in exponent form", "7e2", Getter::Int, 700},
        {"int as a whole float beyond float precision", "16777217.0", Getter::Int, 16777217},
        {"int as a fraction", "7.5", Getter::Int, std::nullopt},
        {"int beyond int range", "99999999999", Getter::Int, std::nullopt},
        {"int as a float beyond int range", "3e9", Getter::Int, std::nullopt},
        {"int as true", "true", Getter::Int, std::nullopt},
        {"int as null", "null", Getter::Int, std::nullopt},
        {"int as a list", "[7]", Getter::Int, std::nullopt},
        {"int as an unknown tag", R"({"bytes": "00"})", Getter::Int, std::nullopt},
        {"float as text", R"("0.5")", Getter::Float, std::nullopt},
        {"float beyond float range", "1e300", Getter::Float, std::nullopt},
        {"text as a number", "3", Getter::String, std::nullopt},
        {"text as bad hex", R"({"hex": "4g"})", Getter::String, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caseDir = dir + "/" + c.name;
        fs::create_directory(caseDir);
        const std::string path = caseDir + "/settings.json";
        // The document around the value is valid JSON, so open accepts it and the trouble shows up
        // when "Key" is read.
        const std::string original = R"({"Key": )" + c.value + R"(, "PlayerName": "Ann"})";
        writeFile(path, original);

        warnings.clear();
        EXPECT_EQ(Settings::open(path), "");
        EXPECT_TRUE(warnings.empty()) << "judged only when read: " << warnings.front();
        // Stays empty when the getter hands back its fallback. The fallbacks -1 and "-" are not
        // among the values in the table, so they cannot be mistaken for a real reading.
        std::optional<Settings::Value> got;
        switch (c.getter) {
        case Getter::Int: if (int v = Settings::getInt("Key", -1); v != -1) got = v; break;
        case Getter::Float: if (float v = Settings::getFloat("Key", -1); v != -1) got = v; break;
        case Getter::String: if (std::string v = Settings::getString("Key", "-"); v != "-") got = v; break;
        }
        EXPECT_EQ(got, c.read);
        EXPECT_EQ(Settings::getString("PlayerName"), "Ann");
        EXPECT_EQ(warnings.size(), c.read ? 0u : 1u);
        // The copy is the whole file as it was, with the player's name, and not just the value
        // that could not be read.
        EXPECT_EQ(readFile(path + ".bad"), c.read ? std::nullopt : std::optional(original));
        // Rows that read well have no warning, and front() on an empty vector is undefined.
        if (c.read) continue;
        EXPECT_NE(warnings.front().find("Key"), std::string::npos) << warnings.front();
        EXPECT_NE(warnings.front().find(".bad"), std::string::npos) << warnings.front();

        // Reading again says nothing new; two saves later the evidence is still there.
        Settings::getInt("Key");
        EXPECT_EQ(warnings.size(), 1u);
        // Two saves are needed to prove the point: the first moves the original file to .bak, and
        // the second replaces that backup. After that .bad is the one place that still holds the
        // original.
        Settings::setInt("Key", 1);
        ASSERT_TRUE(Settings::save());
        Settings::setInt("Key", 2);
        ASSERT_TRUE(Settings::save());
        EXPECT_EQ(readFile(path + ".bad"), original);
        // The saves and the repeated read made no second copy.
        EXPECT_FALSE(readFile(path + ".bad.1"));
    }
}

// A stored level below 0 is no level: it reads as 0 with the warning of a wrong type, and the
// file keeps what it held until the game stores a level of its own.
TEST_F(SettingsFiles, ANegativeStoredCountReadsAsZeroAndTheFileKeepsIt) {
    const std::string original = R"({"TotalLevel": -3, "CurrentLevel": 4, "BestScore": -2})";
    writeFile(file, original);
    ASSERT_EQ(Settings::open(file), "");
    EXPECT_EQ(Settings::getCount("TotalLevel"), 0);
    EXPECT_EQ(Settings::getCount("CurrentLevel"), 4);
    // getInt passes -2 through unchanged and adds no warning, so the count below is still 1.
    EXPECT_EQ(Settings::getInt("BestScore", 0), -2) << "only counts are judged so";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings.front().find("\"TotalLevel\" holds -3"), std::string::npos) << warnings.front();
    EXPECT_EQ(readFile(file + ".bad"), original);
    Settings::getCount("TotalLevel");
    EXPECT_EQ(warnings.size(), 1u) << "one warning per key";

    // Changes another key to force a write. Reading a count as 0 does not store the 0, so the -3
    // goes back into the file.
    Settings::setInt("curXp", 10);
    ASSERT_TRUE(Settings::save());
    EXPECT_EQ(nlohmann::json::parse(*readFile(file))["TotalLevel"], -3);
}

// Keys this version does not know, or of kinds it does not use, are written back as they were.
TEST_F(SettingsFiles, KeysTheGameDoesNotReadAreKeptAsTheyWere) {
    const std::string original = R"({
        "FutureList": [1, {"a": null, "b": [true, false]}], "FutureFlag": true, "FutureNull": null,
        "FutureBig": 99999999999, "FutureTenth": 0.1, "FutureTag": {"bytes": "00"},
        "FutureNegative": -12345678901234, "TotalLevel": 3})";
    writeFile(file, original);
    Settings::open(file);
    EXPECT_TRUE(Settings::hasKey("FutureList"));
    // The key exists, but a list has no int, float or string form, so there is no typed value to
    // return. Asking in this way also brings no warning, as the check further down shows.
    EXPECT_FALSE(Settings::stored("FutureList"));
    EXPECT_EQ(Settings::getInt("TotalLevel"), 3);
    Settings::setInt("TotalLevel", 4);
    // Deleting works by key alone, even for a null that no getter can read.
    Settings::deleteKey("FutureNull");
    ASSERT_TRUE(Settings::save());
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_FALSE(readFile(file + ".bad"));

    // The expected document is the original with the same two changes applied, so one comparison
    // covers the untouched keys too. Objects compare by key and value, so a changed key order does
    // not matter.
    nlohmann::json expected = nlohmann::json::parse(original);
    expected["TotalLevel"] = 4;
    expected.erase("FutureNull");
    const nlohmann::json saved = nlohmann::json::parse(*readFile(file));
    EXPECT_EQ(saved, expected) << saved.dump();
    // As a float 0.1 would come back as about 0.1000000015, so the number is held at full double
    // precision.
    EXPECT_EQ(saved["FutureTenth"].get<double>(), 0.1) << "not narrowed to a float";
}

TEST_F(SettingsFiles, OlderEvidenceIsNeverOverwrittenAndTheSearchIsBounded) {
    writeFile(file + ".bad", "first evidence");
    // With .bad itself this fills 1000 names, up to .bad.999, and leaves no free one within the
    // search.
    for (int n = 1; n < 1000; ++n) writeFile(file + ".bad." + std::to_string(n), "older");
    writeFile(file, kGarbage);
    warnings.clear();
    // The path is not refused, so the returned problem is empty. That the run will not save is
    // told by the warning instead.
    EXPECT_EQ(Settings::open(file), "");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("without saving"), std::string::npos) << warnings[0];
    Settings::setInt("TotalLevel", 1);
    // Reports success without writing. Replacing the file here would lose bytes that could not be
    // copied anywhere.
    EXPECT_TRUE(Settings::save());
    EXPECT_EQ(readFile(file), kGarbage) << "the only copy of the bad file is not replaced";
    EXPECT_EQ(readFile(file + ".bad"), "first evidence");
}

// Paths the settings cannot live at: open says why in one line, nothing there is read, renamed
// or replaced, and the game goes on in memory.
TEST_F(SettingsFiles, APathThatCannotHoldTheSettingsIsRefusedAndLeftAlone) {
#ifdef __EMSCRIPTEN__
    constexpr bool kSpecialFiles = false;  // node's file system (the browser build's tests) makes no FIFO or device
#else
    constexpr bool kSpecialFiles = true;
#endif
    const std::string fifo = dir + "/fifo";
    if (kSpecialFiles) {
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
    const std::string device = dir + "/null";  // a char device like /dev/null, in the temp folder
    const bool haveDevice = kSpecialFiles && ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    writeFile(dir + "/plain", "x");
    fs::create_directory(dir + "/folder");
    fs::create_symlink("fifo", dir + "/link-to-fifo");
    // A symlink may name something that does not exist yet, which is how the two can be made to
    // point at each other.
    fs::create_symlink("loop-b", dir + "/loop-a");
    fs::create_symlink("loop-a", dir + "/loop-b");
    // The main file is good here. The FIFO in the backup's place is enough to refuse the path.
    writeFile(dir + "/with-fifo-backup", kGood);
    if (kSpecialFiles) {
        ASSERT_EQ(::mkfifo((dir + "/with-fifo-backup.bak").c_str(), 0600), 0);
    }
    // File names may usually be 255 bytes long. 250 fits, and 254 with .bak, but .bak.bad makes it
    // 258. The row with the name doubled, 500, is too long by itself.
    const std::string longName(250, 'n');  // fits, but its kept copies' names do not

    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"folder", dir + "/folder", "not a regular file"},
        {"a folder on the way is a file", dir + "/plain/settings.json", std::strerror(ENOTDIR)},
        {"symlink loop", dir + "/loop-a", std::strerror(ELOOP)},
        {"name too long for its copies", dir + "/" + longName, "too long"},
        {"name too long", dir + "/" + longName + longName, std::strerror(ENAMETOOLONG)},
    };
    if (kSpecialFiles) {
        cases.push_back({"FIFO", fifo, "not a regular file"});
        cases.push_back({"symlink to a FIFO", dir + "/link-to-fifo", "not a regular file"});
        cases.push_back({"backup is a FIFO", dir + "/with-fifo-backup", "not a regular file"});
    }
    if (haveDevice) cases.push_back({"char device", device, "not a regular file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        // The reason comes back as the return value and not through the log, so the caller decides
        // how to show it. It has to name the path and stay on one line.
        const std::string problem = Settings::open(c.path);
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.path), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
        // An empty path is the sign that the settings live in memory; the set and save below then
        // succeed without touching the disk.
        EXPECT_TRUE(Settings::path().empty());
        Settings::setInt("TotalLevel", 1);
        EXPECT_TRUE(Settings::save());
    }
    struct stat st {};
    if (kSpecialFiles) {
        // lstat looks at the entry itself, so a FIFO that was replaced by a regular file would be
        // noticed.
        ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
    if (haveDevice) {
        ASSERT_EQ(::lstat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }
    // The good main file was not touched either, although its path was refused because of the
    // backup.
    EXPECT_EQ(readFile(dir + "/with-fifo-backup"), kGood);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".bad"), std::string::npos) << entry.path();
}

TEST_F(SettingsFiles, AnUnsearchableFolderIsRefused) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no second process to run this in";
#endif
    fs::create_directory(dir + "/locked");
    // Without search permission nothing inside the folder can be looked up, so it cannot even be
    // told whether a settings file exists. Taking that for a fresh start would hide the player's
    // data.
    fs::permissions(dir + "/locked", fs::perms::none);
    // Another user needs search permission on the outer folder to reach the locked one, or the
    // refusal would come from the wrong place.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec);
    // Both conditions go into one bool for asNonRoot: the reason must be the access error, and the
    // settings must have fallen back to memory. Root would pass the permission check, so it has to
    // run without those rights.
    const auto refused = [&] {
        const std::string problem = Settings::open(dir + "/locked/settings.json");
        return problem.find(std::strerror(EACCES)) != std::string::npos && Settings::path().empty();
    };
    EXPECT_TRUE(asNonRoot(refused)) << "the unsearchable folder was not refused";
    // Gives the rights back so that TearDown can list and remove the folder.
    fs::permissions(dir + "/locked", fs::perms::owner_all);
}

// Another user's settings file (or its backup) the game may not read is no damaged file: it is
// refused with the reason, never renamed to .bad, and the run goes on without saving.
TEST_F(SettingsFiles, AFileTheGameMayNotReadIsRefusedAndLeftAsItIs) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's file system keeps no access rights";
#endif
    struct Case {
        const char* name;
        std::string locked;  // the file made unreadable
    };
    const Case cases[] = {{"the file", "settings.json"}, {"its backup", "settings.json.bak"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir + "/" + c.locked;
        fs::create_directory(folder);
        // With full rights on the folder, moving the file aside would work even though its bytes
        // cannot be read, so the test would see a wrong .bad appear.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::others_all);  // a rename would succeed
        fs::permissions(dir, fs::perms::owner_all | fs::perms::others_exec);
        const std::string path = folder + "/settings.json";
        if (c.locked != "settings.json") writeFile(path, kTruncated);  // the backup would be needed
        writeFile(folder + "/" + c.locked, kGood);
        // Run as root, the check moves to another user, so a file open to its owner alone is
        // already locked to it. Run as a normal user, the test owns the file, so the owner's
        // rights have to go too.
        fs::permissions(folder + "/" + c.locked, ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write
                                                                  : fs::perms::none);
        // The .bad names are looked for here as well as after the call, so that a rename shows up
        // together with the open that made it.
        const auto refused = [&] {
            const std::string problem = Settings::open(path);
            return problem.find(std::strerror(EACCES)) != std::string::npos && Settings::path().empty() &&
                   !fs::exists(path + ".bad") && !fs::exists(path + ".bak.bad");
        };
        EXPECT_TRUE(asNonRoot(refused)) << "the unreadable file was taken for a damaged one";
        // The rights must return before the bytes can be compared by a test that is not root.
        fs::permissions(folder + "/" + c.locked, fs::perms::owner_all);
        EXPECT_EQ(readFile(folder + "/" + c.locked), kGood);
        EXPECT_FALSE(fs::exists(path + ".bad"));
    }
}

// A symlinked settings file stays a link; the file it names is the one read and saved.
TEST_F(SettingsFiles, ASymlinkedFileIsSavedThroughToItsTarget) {
    fs::create_directory(dir + "/real");
    struct Case {
        const char* name;
        std::string target;  // as written in the link
        std::string targetPath;
        bool exists;
    };
    // A relative target counts from the folder the link is in: "real/b.json" leads to b.json in
    // real. The third target does not exist at first, so its level reads as 0 and the first save
    // has to create it through the link.
    const Case cases[] = {
        {"absolute", dir + "/real/a.json", dir + "/real/a.json", true},
        {"relative", "real/b.json", dir + "/real/b.json", true},
        {"dangling", "real/c.json", dir + "/real/c.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = dir + "/" + c.name + ".json";
        fs::create_symlink(c.target, link);
        if (c.exists) writeFile(c.targetPath, R"({"TotalLevel": 5})");
        EXPECT_EQ(Settings::open(link), "");
        EXPECT_EQ(Settings::getInt("TotalLevel"), c.exists ? 5 : 0);
        Settings::setInt("TotalLevel", 6);
        ASSERT_TRUE(Settings::save());
        // The second save makes a backup certain in the dangling row too, where the first save had
        // no older file to keep. It leaves 7 in the file and 6 in the backup.
        Settings::setInt("TotalLevel", 7);
        ASSERT_TRUE(Settings::save());
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(nlohmann::json::parse(*readFile(c.targetPath))["TotalLevel"], 7);
        // The backup lies beside the real file and not beside the link.
        EXPECT_EQ(nlohmann::json::parse(*readFile(c.targetPath + ".bak"))["TotalLevel"], 6);
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SettingsFiles, ThePreviousGoodFileIsTheBackup) {
    Settings::open(file);
    Settings::setInt("CurrentLevel", 1);
    ASSERT_TRUE(Settings::save());
    // There was no earlier file to keep, so the first save makes no backup.
    EXPECT_FALSE(readFile(file + ".bak"));
    Settings::setInt("CurrentLevel", 2);
    ASSERT_TRUE(Settings::save());
    EXPECT_EQ(nlohmann::json::parse(*readFile(file + ".bak"))["CurrentLevel"], 1);
    EXPECT_EQ(nlohmann::json::parse(*readFile(file))["CurrentLevel"], 2);

    // Damages the newest file, so the next open goes back one save: level 1 from the backup, not
    // the 2 that was saved last.
    writeFile(file, kTruncated);
    Settings::open(file);
    EXPECT_EQ(Settings::getInt("CurrentLevel"), 1);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SettingsFiles, AFailedSaveKeepsTheOldFileAndRetries) {
    // The settings get a folder of their own, so it can be taken away without touching the test's
    // folder.
    const std::string folder = dir + "/data", nested = folder + "/settings.json", away = dir + "/away";
    Settings::open(nested);
    Settings::setInt("CurrentLevel", 1);
    ASSERT_TRUE(Settings::save());
    const auto before = readFile(nested);

    // The folder moves away and a file takes its name: no temporary file can be made there.
    fs::rename(folder, away);
    writeFile(folder, "not a folder");
    Settings::setInt("CurrentLevel", 2);
    EXPECT_FALSE(Settings::save());
    // The change stays pending after a failure; this is what lets a later save write it without a
    // new set.
    EXPECT_TRUE(Settings::dirty());
    EXPECT_FALSE(Settings::save());
    EXPECT_EQ(warnings.size(), 1u) << "a failing save warns once, not every frame";
    EXPECT_EQ(readFile(away + "/settings.json"), before);
    EXPECT_EQ(readFile(folder), "not a folder");

    // The file that blocks the name has to go before the folder can be moved back.
    fs::remove(folder);
    fs::rename(away, folder);
    // No value was set since the failure, so this writes the level 2 that was still pending.
    EXPECT_TRUE(Settings::save());
    EXPECT_FALSE(Settings::dirty());
    Settings::open(nested);
    EXPECT_EQ(Settings::getInt("CurrentLevel"), 2);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SettingsFiles, MissingFoldersAreCreatedForTheOwnerOnly) {
    const std::string nested = dir + "/data/football/settings.json";
    // The folders do not exist yet. Unlike a file in the place of a folder, that is no reason to
    // refuse the path.
    Settings::open(nested);
    Settings::setString("PlayerName", "Ann");
    ASSERT_TRUE(Settings::save());
    struct stat st {};
    ASSERT_EQ(::stat((dir + "/data/football").c_str(), &st), 0);
    // Checks the exact mode of the inner folder: full rights for the owner and none for the group
    // or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(nested.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(SettingsFiles, OpenInMemoryNeverTouchesTheDisk) {
    Settings::openInMemory();
    Settings::setInt("CurrentLevel", 5);
    EXPECT_TRUE(Settings::save());
    // The save counts as done even without a file, so code that waits for dirty to clear works the
    // same in memory.
    EXPECT_FALSE(Settings::dirty());
    EXPECT_TRUE(Settings::path().empty());
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(SettingsTrace, ChangesAreTracedAndRepeatsAreNot) {
    std::vector<std::string> lines;
    // The sink refers to a local vector, so it is removed further down before the first ASSERT,
    // which may leave the test early.
    Trace::setSink([&](const std::string& line) { lines.push_back(line); });
    Trace::setEnabled(true);
    Settings::openInMemory();
    Settings::setInt("TotalLevel", 4);
    Settings::setInt("TotalLevel", 4);
    Settings::setFloat("Volume", 0.5f);
    // Set twice: NaN is unequal to itself, so a plain comparison of old and new would trace the
    // second one as a change.
    Settings::setFloat("Volume", NAN);
    Settings::setFloat("Volume", NAN);
    Settings::setString("PlayerName", "Ann \"A\"");
    Settings::deleteKey("TotalLevel");
    Settings::deleteKey("TotalLevel");
    Trace::setEnabled(false);
    Trace::setSink({});
    // Eight calls give five lines. The second 4, the second NaN and the second delete change
    // nothing and are left out.
    ASSERT_EQ(lines.size(), 5u);
    // Lines start with the game time; the rest is the setting.
    const auto tail = [](const std::string& line) { return line.substr(line.find(' ') + 1); };
    EXPECT_EQ(tail(lines[0]), "setting \"TotalLevel\" 4");
    EXPECT_EQ(tail(lines[1]), "setting \"Volume\" 0.5");
    EXPECT_EQ(tail(lines[2]), "setting \"Volume\" nan");
    EXPECT_EQ(tail(lines[3]), "setting \"PlayerName\" \"Ann \\\"A\\\"\"");
    EXPECT_EQ(tail(lines[4]), "setting \"TotalLevel\" deleted");
}

// Sets and restores environment variables around one test.
class ScopedEnv {
public:
    // The old value is copied before the variable changes, as the pointer from getenv may not
    // survive setenv. A null value removes the variable for the test.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again, not left empty, since code can tell
        // the two apart.
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Keeps the pointer and not a copy, so the name must outlive the object; the test passes
    // string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsPath, FollowsTheXdgDataFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG_DATA_HOME is used as it is. An unset, empty or relative one is passed over
    // for .local/share under HOME, so "relative/path" does not make the settings depend on the
    // folder the game was started from.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/football/settings.json"},
        {nullptr, "/home/ann", "/home/ann/.local/share/football/settings.json"},
        {"", "/home/ann", "/home/ann/.local/share/football/settings.json"},
        {"relative/path", "/home/ann", "/home/ann/.local/share/football/settings.json"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Settings::defaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

// ---- A save killed at a random moment.

constexpr int kKeys = 120;

// Gives each version and key its own text of 300 bytes, with quotes, a backslash and a non-ASCII
// character to escape. With 120 keys the document is over 36000 bytes, so a write takes long
// enough to be hit and a torn one is easy to see.
std::string valueFor(int version, int key) {
    std::string s = "v" + std::to_string(version) + " k" + std::to_string(key) + " \"⚽\" \\ ";
    while (s.size() < 300) s += static_cast<char>('a' + (version + key + static_cast<int>(s.size())) % 26);
    return s;
}

// Each value depends on the version, so a document mixed from two saves cannot match either of
// them.
void setVersion(int version) {
    Settings::setInt("version", version);
    Settings::setFloat("half", version * 0.5f);
    for (int k = 0; k < kKeys; ++k) Settings::setString("key" + std::to_string(k), valueFor(version, k));
}

// The loaded document is exactly the one the writer made for its version.
::testing::AssertionResult isWholeVersion(int version) {
    // Halves are exact in binary at this size, so == is enough: version 3 stores 1.5. The fallback
    // -1 cannot equal the half of a version from 0 up.
    if (Settings::getFloat("half", -1) != version * 0.5f) return ::testing::AssertionFailure() << "half";
    for (int k = 0; k < kKeys; ++k) {
        if (Settings::getString("key" + std::to_string(k)) != valueFor(version, k))
            return ::testing::AssertionFailure() << "version " << version << ", key " << k << " differs";
    }
    return ::testing::AssertionSuccess();
}

// The writer reports each finished save through a pipe; the test waits for a random number of
// them, then kills the writer at a random moment within its next save.
TEST_F(SettingsFiles, AKilledSaveLeavesTheOldOrTheNewFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build has no second process to run this in";
#endif
    Settings::open(file);
    // Starts at the largest value so that the first measured save replaces it. The fastest of
    // three is kept, as a single slow one would push most kills past the save.
    auto saveTime = std::chrono::microseconds::max();
    for (int version = 0; version < 3; ++version) {
        setVersion(version);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(Settings::save());
        saveTime = std::min(saveTime, std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now() - started));
    }
    // The kill comes up to twice the fastest save's time later, and the span is at least 200
    // microseconds: 1500 gives 3000, while 50 would give 100 and is raised to 200.
    const int latestKill = static_cast<int>(std::max<int64_t>(200, 2 * saveTime.count()));

    // A fixed seed repeats the same waits on each run, though where a kill lands within a save
    // still depends on the machine.
    Random::seed(2024);
    // The loop above ended at version 2, the number the first round has to build on.
    int lastVersion = Settings::getInt("version");
    for (int round = 0; round < 200; ++round) {
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays in this branch until it is killed or cannot report. It must not return
        // into the test, whose TearDown would delete the folder the parent is still using; _exit
        // skips that.
        if (child == 0) {
            ::close(reports[0]);
            // Reads the file left by the round before and counts on from its version, so the
            // numbers keep rising across rounds.
            Settings::open(file);
            for (int v = Settings::getInt("version") + 1;; ++v) {
                setVersion(v);
                Settings::save();
                // The byte goes out after save has returned, so a byte received stands for a
                // finished save.
                if (::write(reports[1], "s", 1) != 1) ::_exit(1);
            }
        }
        ::close(reports[1]);
        const int waitFor = Random::range(0, 3);
        int finished = 0;
        // The parent has closed its own writing end by now. If the child ended early, read would
        // then return 0 and stop the loop rather than wait forever.
        char byte;
        while (finished < waitFor && ::read(reports[0], &byte, 1) == 1) ++finished;
        ::usleep(static_cast<useconds_t>(Random::range(0, latestKill)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(reports[0]);
        // The child must have died from the signal. If it had left by itself, the round would have
        // tested nothing.
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        ASSERT_EQ(finished, waitFor);

        warnings.clear();
        Settings::open(file);
        ASSERT_TRUE(warnings.empty()) << "round " << round << ": " << warnings.front();
        const int version = Settings::getInt("version", -1);
        // A lower bound, because the writer may finish more saves before the kill, or finish one
        // without reporting it. From version 10 with 2 reports, 12 is the least allowed and 13 is
        // fine.
        ASSERT_GE(version, lastVersion + finished) << "round " << round << ": a finished save was lost";
        ASSERT_TRUE(isWholeVersion(version)) << "round " << round;
        // Parses without exceptions, so a torn backup gives a discarded value. A missing one
        // becomes an empty text and fails too, since the saves before the first round already left
        // a backup.
        const auto backup = nlohmann::json::parse(readFile(file + ".bak").value_or(""), nullptr, false);
        ASSERT_FALSE(backup.is_discarded()) << "round " << round << ": torn backup";
        // The backup may equal the main file or be older, but a newer one would mean that the
        // order of the two steps was broken.
        ASSERT_LE(backup["version"].get<int>(), version);
        lastVersion = version;
    }
}

}  // namespace
