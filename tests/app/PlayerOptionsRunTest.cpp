// The player's switches obeyed in a match: sound off starts no clip at all, music off keeps
// the cues and only the music from starting, vibration off asks for no impulse and no
// vibration; and the program reads the switches from the settings file at start-up.
#include "app/HeadlessMatch.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Trace.h"
#include "match/PlayerOptions.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// What the trace says of the run's sounds and vibrations.
struct Heard {
    int music = 0;  // the background source started
    int cues = 0;   // every other clip started
    int impulses = 0, vibrations = 0;
    int liveVoiceFrames = 0;  // frames that ended with any source playing a voice

    void read(const std::string& line) {
        if (line.find(" audio \"MusicSource\"") != std::string::npos && line.find(" play ") != std::string::npos)
            ++music;
        else if (line.find(" audio ") != std::string::npos) ++cues;
        else if (line.find(" haptic ") != std::string::npos) ++impulses;
        else if (line.find(" vibrate ") != std::string::npos) ++vibrations;
    }
};

// 20 s of a match: the countdown and the music, the player's first shots and a goal or two.
Heard playFor20s() {
    Engine eng;
    Heard heard;
    Trace::setSink([&](const std::string& line) { heard.read(line); });
    Trace::setEnabled(true);
    HeadlessMatchOptions o;
    o.seed = 7;
    o.frames = 1200;
    o.afterFrame = [&] {
        for (const AudioSource* s : eng.scene().liveComponents<AudioSource>())
            if (s->isPlaying()) {
                ++heard.liveVoiceFrames;
                break;
            }
    };
    MatchSummary summary;
    EXPECT_TRUE(runHeadlessMatch(eng, o, summary));
    Trace::setEnabled(false);
    Trace::setSink({});
    return heard;
}

struct Options : ::testing::Test {
    static void SetUpTestSuite() { registerScenes(); }
    void SetUp() override { Settings::openInMemory(); }
    void TearDown() override {
        Settings::openInMemory();
        PlayerOptions::apply();
    }
};

TEST_F(Options, EachSwitchIsObeyedInAMatchAndLeavesTheOthersAlone) {
    struct Case {
        const char* name;
        bool sound, music, vibration;
    };
    const Case cases[] = {
        {"all on", true, true, true},
        {"sound off", false, true, true},
        {"music off", true, false, true},
        {"vibration off", true, true, false},
        {"all off", false, false, false},
    };
    for (const Case& c : cases) {
        Settings::openInMemory();
        PlayerOptions::setSoundOn(c.sound);
        PlayerOptions::setMusicOn(c.music);
        PlayerOptions::setVibrationOn(c.vibration);
        const Heard heard = playFor20s();
        if (!c.sound) {
            EXPECT_EQ(0, heard.music + heard.cues) << c.name << ": no clip starts";
            EXPECT_EQ(0, heard.liveVoiceFrames) << c.name << ": no source ever plays";
        } else {
            EXPECT_EQ(c.music ? 1 : 0, heard.music) << c.name;
            EXPECT_GE(heard.cues, 8) << c.name << ": countdown, kicks, hits and goals are heard";
        }
        if (c.vibration) {
            EXPECT_GT(heard.impulses, 0) << c.name;
            EXPECT_GT(heard.vibrations, 0) << c.name;
        } else {
            EXPECT_EQ(0, heard.impulses + heard.vibrations) << c.name;
            EXPECT_EQ(nullptr, Haptics::vibrator()) << c.name;
        }
    }
}

TEST_F(Options, TheProgramReadsTheSwitchesFromTheSettingsFileAtStart) {
    char pattern[] = "/tmp/football-options-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    struct Case {
        const char* file;
        bool sound, vibration;
    };
    for (const Case& c : {Case{R"({"SoundOn": 0})", false, true}, Case{R"({"VibrationOn": 0})", true, false},
                          Case{"{}", true, true}}) {
        const auto settings = dir / "settings.json";
        std::filesystem::remove(settings);
        std::filesystem::remove(settings.string() + ".bak");
        std::ofstream(settings) << c.file;
        const std::string command = std::string(FOOTBALL_BINARY) + " --headless --autoplay --seed 7 --frames 1200 --trace --settings " +
                                    settings.string() + " 2>&1 >/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        Heard heard;
        std::string line;
        for (int ch = std::fgetc(pipe); ch != EOF; ch = std::fgetc(pipe)) {
            if (ch != '\n') {
                line += static_cast<char>(ch);
                continue;
            }
            heard.read(" " + line);
            line.clear();
        }
        EXPECT_EQ(0, pclose(pipe)) << command;
        EXPECT_EQ(c.sound, heard.music + heard.cues > 0) << c.file;
        EXPECT_EQ(c.vibration, heard.vibrations > 0) << c.file;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
