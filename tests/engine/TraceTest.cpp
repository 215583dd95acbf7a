// The event trace's line format, the haptics and log outputs that feed it or sit beside it.
#include "engine/CrossingTrace.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Captures trace output so tests can compare it as whole lines. SetUp installs a sink that appends
// to the fixture's vector and then switches tracing on; tests drive the engine or call the trace
// directly, and compare what arrived. The haptics fixture builds on this one and adds a recording
// output device, while the log tests use a sink of their own. Sinks, switches and the haptics
// record are shared static state, so each fixture puts its own back in TearDown.
struct TraceFixture : ::testing::Test {
    std::vector<std::string> lines;
    void SetUp() override {
        Trace::setSink([this](const std::string& line) { lines.push_back(line); });
        Trace::setEnabled(true);
    }
    void TearDown() override {
        // Tracing goes off before the sink is emptied. The sink holds a pointer to this fixture,
        // so leaving it installed would let a later test write into a destroyed vector.
        Trace::setEnabled(false);
        Trace::setSink({});
    }
};

struct EventCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything; each must
    // spell out its arguments.
    void (*emit)();
    const char* line;
};

TEST_F(TraceFixture, EachEventKindHasItsDocumentedShape) {
    const EventCase cases[] = {
        {"clone", [] { Trace::clone("Ball(Clone)"); }, "0.000 clone \"Ball(Clone)\""},
        {"clone renamed", [] { Trace::clone("Funny1", "Ragdoll"); }, "0.000 clone \"Funny1\" template \"Ragdoll\""},
        {"clone keeping its name", [] { Trace::clone("Keeper", "Keeper"); }, "0.000 clone \"Keeper\""},
        {"destroy", [] { Trace::destroy("Keeper"); }, "0.000 destroy \"Keeper\""},
        {"text", [] { Trace::text("ScoreText", "Score: 3"); }, "0.000 text \"ScoreText\" \"Score: 3\""},
        {"active", [] { Trace::active("PlayPanel", true); }, "0.000 active \"PlayPanel\" true"},
        {"inactive", [] { Trace::active("PlayPanel", false); }, "0.000 active \"PlayPanel\" false"},
        {"audio", [] { Trace::audio("AudioManager", "goal", 0.8f, true, false); },
         "0.000 audio \"AudioManager\" \"goal\" 0.80 oneshot unmuted"},
        {"audio muted", [] { Trace::audio("Crowd", "crowd", 1.0f, false, true); },
         "0.000 audio \"Crowd\" \"crowd\" 1.00 play muted"},
        {"haptic", [] { Trace::haptic("heavy"); }, "0.000 haptic heavy"},
        {"scene", [] { Trace::scene("2"); }, "0.000 scene \"2\""},
        {"setting", [] { Trace::setting("TotalLevel", "4"); }, "0.000 setting \"TotalLevel\" 4"},
        {"timescale", [] { Trace::timescale(0.8f); }, "0.000 timescale 0.8"},
        {"kinematic", [] { Trace::kinematic("Hips", true); }, "0.000 kinematic \"Hips\" true"},
        {"dynamic", [] { Trace::kinematic("Hips", false); }, "0.000 kinematic \"Hips\" false"},
        {"a figure's limb", [] { Trace::kinematic("Hips", false, "Obstacle3"); }, "0.000 kinematic \"Hips\" false of \"Obstacle3\""},
        {"contact", [] { Trace::contact("Playerball", "LeftPost"); }, "0.000 contact \"Playerball\" \"LeftPost\""},
        {"streak", [] { Trace::streak(2); }, "0.000 streak 2"},
        {"cross", [] { Trace::cross("Playerball", -1.5f, 2.25f); }, "0.000 cross \"Playerball\" -1.5 2.25"},
        {"plain emit", [] { Trace::emit("scene", ""); }, "0.000 scene"},
    };
    // A fresh engine that runs no frame keeps the game time at zero, which is why each expected
    // line starts with 0.000.
    Engine eng;  // time 0
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        c.emit();
        // Comparing the whole vector fails on a missing line and on an extra one, not only on
        // wrong text. The clear before each emit keeps the previous case's line out.
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
    }
}

TEST_F(TraceFixture, LinesStartWithTheGameTimeInMilliseconds) {
    Engine eng;
    Settings::openInMemory();
    eng.loadEmptyScene();
    eng.frames(121);  // 121 / 60 s
    // Drops whatever loading and the 121 frames wrote, so only the line below is compared.
    lines.clear();
    Trace::active("PlayPanel", true);
    // 121 / 60 is 2.01667 seconds, which shows as 2.017: the time is rounded to milliseconds, as
    // cutting it off would give 2.016.
    EXPECT_EQ(lines, std::vector<std::string>{"2.017 active \"PlayPanel\" true"});
}

TEST_F(TraceFixture, NothingIsWrittenWhileDisabled) {
    Trace::setEnabled(false);
    Trace::emit("scene", "\"Menu\"");
    Trace::clone("Ball");
    Haptics::setEnabled(true);
    Haptics::impulse(HapticStrength::Light);
    Haptics::clearRecorded();
    EXPECT_TRUE(lines.empty());
}

struct QuoteCase {
    // Strings rather than char pointers, because one input has a zero byte inside and a pointer
    // would lose everything after it.
    std::string in, out;
};

// The goal line watches the balls: a centre passing through the plane along its facing is one
// line with the point where it passed; going back out, standing on the far side, other tags
// and a trace switched off write nothing.
TEST_F(TraceFixture, APlaneTellsWhereEachTaggedCentrePassedThroughIt) {
    Settings::openInMemory();
    Engine eng;
    Scene& scene = eng.loadEmptyScene();
    GameObject* line = scene.createObject("GoalLine");
    line->transform().setPosition(Vec3(0, 0, 28));
    line->addComponent<CrossingTrace>();
    GameObject* ball = scene.createObject("Playerball");
    ball->tag = "Ball";
    GameObject* other = scene.createObject("Keeper");
    // Each move runs one frame of 0.02 s, so the crossing check sees the object at its old and new
    // place in successive frames. The times in the expected lines count these calls: the fourth
    // ends at 0.080, the seventh at 0.140.
    const auto moveTo = [&](GameObject* o, const Vec3& at) {
        o->transform().setPosition(at);
        eng.frame(0.02f);
    };
    // Both objects first spend a frame on the near side of the plane at z = 28, which gives the
    // later moves a starting position to cross from.
    moveTo(ball, Vec3(1, 1, 27.5f));
    moveTo(other, Vec3(0, 1, 27));
    lines.clear();
    moveTo(other, Vec3(0, 1, 29));
    moveTo(ball, Vec3(2, 2, 28.5f));  // half way between the two: (1.5, 1.5)
    moveTo(ball, Vec3(2, 2, 29.5f));
    moveTo(ball, Vec3(2, 2, 27.0f));  // back out through the plane
    // An assertion that stops the test, since the next line indexes the vector. The one line also
    // proves that the untagged object, the move further out and the way back wrote nothing.
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("0.080 cross \"Playerball\" 1.5 1.5", lines[0]);
    moveTo(ball, Vec3(-4.5f, 0.5f, 28.0f));  // onto the plane counts as through it
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("0.140 cross \"Playerball\" -4.5 0.5", lines[1]);

    Trace::setEnabled(false);
    // The same near-to-far passage as before, from z = 26 to 30, so only the switched-off trace
    // can explain the count staying at two.
    moveTo(ball, Vec3(0, 1, 26));
    moveTo(ball, Vec3(0, 1, 30));
    EXPECT_EQ(2u, lines.size());
}

// Quotes, backslashes and control characters are escaped, so a name can't end its field or its
// line early. The nul case passes its length, 9, because the constructor would otherwise stop at
// the zero byte. Accented letters and symbols go through unchanged.
TEST(TraceQuote, EscapesWhatWouldBreakTheLine) {
    const QuoteCase cases[] = {
        {"PlayPanel", "\"PlayPanel\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\path", "\"C:\\\\path\""},
        {"two\nlines\r", "\"two\\nlines\\r\""},
        {"tab\there", "\"tab\\there\""},
        {std::string("nul\0bell\a", 9), "\"nul\\x00bell\\x07\""},
        {"Gol! ⚽ Ölçü", "\"Gol! ⚽ Ölçü\""},
    };
    for (const QuoteCase& c : cases) EXPECT_EQ(Trace::quote(c.in), c.out);
}

// 0.8f is really about 0.800000012, so the number must be shortened to print as 0.8. Negative zero
// loses its sign, and a whole number gets no decimal point.
TEST(TraceNumber, ShortestReadableForm) {
    EXPECT_EQ(Trace::number(0.8f), "0.8");
    EXPECT_EQ(Trace::number(1), "1");
    EXPECT_EQ(Trace::number(-0.0), "0");
    EXPECT_EQ(Trace::number(-2.5), "-2.5");
    EXPECT_EQ(Trace::number(INFINITY), "inf");
}

// Hands every impact type it is given to the fixture.
struct RecordingVibrator : Vibrator {
    // Not owned: it points at the fixture's vector, which must outlive the vibrator.
    std::vector<HapticStrength>* out;
    explicit RecordingVibrator(std::vector<HapticStrength>* o) : out(o) {}
    // The cast relies on the integer passed in being the enum's own value; the comparison of
    // output with the sent strengths would show a mismatch.
    void Vibrate(int type) override { out->push_back(static_cast<HapticStrength>(type)); }
};

struct HapticsFixture : TraceFixture {
    Engine eng;  // game time 0
    std::vector<HapticStrength> output;
    void SetUp() override {
        // The override hides the base version, so it must be called by hand, or no trace lines
        // would be collected.
        TraceFixture::SetUp();
        Haptics::setVibratorFactory([this] { return std::make_unique<RecordingVibrator>(&output); });
        Haptics::setEnabled(true);
        Haptics::clearRecorded();
    }
    void TearDown() override {
        Haptics::setEnabled(false);
        // The factory captures this fixture, so it is removed before the fixture goes away.
        Haptics::setVibratorFactory({});
        Haptics::clearRecorded();
        TraceFixture::TearDown();
    }
};

TEST_F(HapticsFixture, ImpulsesAreRecordedTracedAndSentToTheOutput) {
    Haptics::impulse(HapticStrength::Light);
    Haptics::impulse(HapticStrength::Medium);
    Haptics::impulse(HapticStrength::Heavy);
    const std::vector<HapticStrength> all{HapticStrength::Light, HapticStrength::Medium, HapticStrength::Heavy};
    // One impulse has three effects, each checked in order: the record, the device and the trace.
    EXPECT_EQ(Haptics::recorded(), all);
    EXPECT_EQ(output, all);
    EXPECT_EQ(lines, (std::vector<std::string>{"0.000 haptic light", "0.000 haptic medium", "0.000 haptic heavy"}));
}

TEST_F(HapticsFixture, DisabledImpulsesLeaveNoTrace) {
    Haptics::setEnabled(false);
    Haptics::impulse(HapticStrength::Heavy);
    EXPECT_TRUE(Haptics::recorded().empty());
    EXPECT_TRUE(output.empty());
    EXPECT_TRUE(lines.empty());
    Haptics::setEnabled(true);
    Haptics::impulse(HapticStrength::Medium);
    // Only the second impulse appears, so the one made while disabled was dropped and not held
    // back for later.
    EXPECT_EQ(Haptics::recorded(), std::vector<HapticStrength>{HapticStrength::Medium});
}

struct LogFixture : ::testing::Test {
    std::vector<std::pair<LogLevel, std::string>> lines;
    void SetUp() override {
        Log::setSink([this](LogLevel l, const std::string& s) { lines.emplace_back(l, s); });
    }
    void TearDown() override {
        // Restored here as well as in the test, so quiet mode can't leak into later tests if one
        // ends early.
        Log::setQuiet(false);
        Log::setSink({});
    }
};

TEST_F(LogFixture, QuietModeDropsOnlyInformation) {
    Log::setQuiet(true);
    Log::info("loaded scene");
    Log::warning("font not found");
    Log::error("no display");
    Log::setQuiet(false);
    Log::info("back");
    // The first message is missing even after quiet mode ends: it was discarded, while warnings
    // and errors got through.
    EXPECT_EQ(lines, (std::vector<std::pair<LogLevel, std::string>>{
                         {LogLevel::Warning, "font not found"}, {LogLevel::Error, "no display"}, {LogLevel::Info, "back"}}));
}

TEST(LogStderr, OneLinePerDiagnosticWithItsLevel) {
#ifdef __EMSCRIPTEN__
    // Skipping returns from the test at once, so nothing below runs in that build.
    GTEST_SKIP() << "the browser build's stderr is the console, which the test cannot capture";
#endif
    ::testing::internal::CaptureStderr();
    Log::warning("settings file is damaged\nsecond part");
    Log::error("no display");
    Log::info("ready");
    const std::string text = ::testing::internal::GetCapturedStderr();
    // The line break inside the warning comes out as a backslash and an n, which keeps one message
    // on one line. Warnings and errors carry a level prefix; information has none.
    EXPECT_EQ(text, "warning: settings file is damaged\\nsecond part\nerror: no display\nready\n");
}

}  // namespace
