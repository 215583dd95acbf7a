// Mixing the audio sources' voices into the device buffer: one-shots overlap, play() replaces
// only the clip voice, mute and volume act on every voice, voices end with their clips, and
// the scene mix clamps. Also the "audio" trace of each start.
#include "PlatformFixture.h"

#include "engine/Trace.h"
#include "platform/AudioOutput.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Starts clips of known level on audio sources, mixes a few frames and compares single samples
// with sums worked out by hand. Each mix moves the voices on by the frames it produced, so a
// second call continues where the first stopped, and several tests depend on that. Most tests mix
// one source alone; others mix the whole scene, let game time move the voices on without a device,
// or read the trace lines written when a sound starts.
constexpr int kRate = 44100;

// Gives one float per frame, so out[i] is frame i. The buffer starts at zero and holds nothing but
// this source's sound.
std::vector<float> mix(AudioSource& s, int frames) {
    std::vector<float> out(static_cast<size_t>(frames), 0.0f);
    s.mixInto(out.data(), frames, kRate);
    return out;
}

TEST_F(PlatformFixture, OneShotsOverlapAndAddUp) {
    AudioSource* s = source("Goal");
    const auto a = flatClip("a", 100, 0.25f), b = flatClip("b", 50, 0.125f);
    s->playOneShot(a);
    s->playOneShot(b);
    // The same clip again gets its own voice, at 0.25 * 0.5 = 0.125. Frame 10 therefore sums to
    // 0.5, and frame 60, past b's 50 samples, to 0.375.
    s->playOneShot(a, 0.5f);
    ASSERT_EQ(s->voices().size(), 3u);
    const std::vector<float> out = mix(*s, 120);
    EXPECT_FLOAT_EQ(out[10], 0.25f + 0.125f + 0.125f);
    EXPECT_FLOAT_EQ(out[60], 0.25f + 0.125f);  // b has ended
    EXPECT_FLOAT_EQ(out[110], 0.0f);           // all have ended
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlatformFixture, PlayReplacesTheClipVoiceButNotTheOneShots) {
    AudioSource* s = source("Music");
    s->clip = flatClip("music", 1000, 0.5f);
    s->playOneShot(flatClip("tick", 1000, 0.25f));
    s->play();
    // Moves both voices on to 100, so that the cursor of 0 checked below can only come from the
    // restart.
    mix(*s, 100);
    s->play();  // from the start again, still one clip voice
    ASSERT_EQ(s->voices().size(), 2u);
    int clipVoices = 0;
    for (const AudioSource::Voice& v : s->voices())
        if (!v.oneShot) {
            ++clipVoices;
            EXPECT_EQ(v.cursor, 0);
        }
    EXPECT_EQ(clipVoices, 1);
    // The restarted clip gives 0.5 and the one-shot, still running at sample 100 of 1000, adds
    // 0.25.
    EXPECT_FLOAT_EQ(mix(*s, 1)[0], 0.75f);
}

TEST_F(PlatformFixture, VolumeAndMuteActOnEveryVoice) {
    // At full volume the two voices sum to 0.5 + 0.25 = 0.75, and each expected value is that sum
    // times the volume after limiting it to 0..1: 0.5 gives 0.375, 3 counts as 1 and -1 as 0.
    const struct {
        const char* name;
        float volume;
        bool mute;
        float expected;
    } cases[] = {
        {"full", 1, false, 0.75f},
        {"half", 0.5f, false, 0.375f},
        {"muted", 1, true, 0},
        {"above one is kept at one", 3, false, 0.75f},
        {"below zero is silence", -1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* s = source(c.name);
        s->clip = flatClip("music", 1000, 0.5f);
        s->setVolume(c.volume);
        s->setMute(c.mute);
        s->play();
        s->playOneShot(flatClip("tick", 1000, 0.25f));
        const std::vector<float> out = mix(*s, 10);
        EXPECT_FLOAT_EQ(out[5], c.expected);
        // Muted voices still run: after the mix they have moved on like the audible ones.
        for (const AudioSource::Voice& v : s->voices()) EXPECT_DOUBLE_EQ(v.cursor, 10);
    }
}

TEST_F(PlatformFixture, AMutedSourceComesBackWhereItsClipHasGot) {
    AudioSource* s = source("Bg");
    auto ramp = std::make_shared<AudioClip>();
    ramp->name = "ramp";
    // Sample i has the value i / 100, so a mixed value tells the position it was read from. After
    // 40 muted frames the next one is sample 40, or 0.40.
    for (int i = 0; i < 100; ++i) ramp->samples.push_back(static_cast<float>(i) / 100.0f);
    s->clip = ramp;
    s->play();
    s->setMute(true);
    EXPECT_FLOAT_EQ(mix(*s, 40)[39], 0);
    s->setMute(false);
    EXPECT_FLOAT_EQ(mix(*s, 1)[0], 0.40f);
}

TEST_F(PlatformFixture, ALoopingClipWrapsAndOneShotsNeverLoop) {
    AudioSource* s = source("Loop");
    s->loop = true;
    s->clip = flatClip("bed", 30, 0.5f);
    s->play();
    s->playOneShot(flatClip("hit", 30, 0.25f));
    // The 30-sample one-shot ends at frame 30, while the clip goes round: frame 95 is 3 * 30 + 5,
    // in its fourth pass.
    const std::vector<float> out = mix(*s, 100);
    EXPECT_FLOAT_EQ(out[20], 0.75f);
    EXPECT_FLOAT_EQ(out[95], 0.5f);
    ASSERT_EQ(s->voices().size(), 1u);
    EXPECT_FALSE(s->voices()[0].oneShot);
}

TEST_F(PlatformFixture, ClipsAtAnotherRateAreResampled) {
    AudioSource* s = source("Low");
    // At half the device rate, each device frame moves half a sample. Frame 150 falls at sample
    // 75, and frame 210 would be sample 105, past the end.
    s->playOneShot(flatClip("low", 100, 0.5f, kRate / 2));
    const std::vector<float> out = mix(*s, 250);
    EXPECT_FLOAT_EQ(out[150], 0.5f);  // 100 samples at half rate last 200 device frames
    EXPECT_FLOAT_EQ(out[210], 0.0f);
}

TEST_F(PlatformFixture, TheSceneMixClampsAndSkipsInactiveSources) {
    // Three sources at 0.6 add up to 1.8, which the scene mix limits to 1.
    for (int i = 0; i < 3; ++i) source("Loud" + std::to_string(i))->playOneShot(flatClip("boom", 100, 0.6f));
    AudioSource* off = source("Off");
    off->playOneShot(flatClip("boom", 100, 0.6f));
    off->gameObject().setActive(false);
    std::vector<float> out(50, 123.0f);
    platform::mixScene(*scene, out.data(), 50, kRate);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    std::vector<float> quiet(50, 0.0f);
    AudioSource* one = source("One");
    // Stops the voices left from the first mix, so the second holds one quiet clip. Its -0.3 lies
    // within range and must pass unchanged, sign included.
    for (AudioSource* s : scene->liveComponents<AudioSource>())
        if (s != one) s->stop();
    one->playOneShot(flatClip("boom", 100, -0.3f));
    platform::mixScene(*scene, quiet.data(), 50, kRate);
    EXPECT_FLOAT_EQ(quiet[0], -0.3f);
}

TEST_F(PlatformFixture, WithoutADeviceVoicesAdvanceInGameTime) {
    AudioSource::setMixedByDevice(false);
    AudioSource* s = source("Cue");
    // Half a second is 30 frames at 1/60 s: still playing after 20 frames, over after 32.
    s->playOneShot(flatClip("half-second", kRate / 2, 0.5f));
    eng.frames(20, 1.0f / 60.0f);
    EXPECT_TRUE(s->isPlaying());
    eng.frames(12, 1.0f / 60.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlatformFixture, DisablingASourceStopsItAndADisabledSourceDoesNotStart) {
    AudioSource* s = source("Kick");
    s->playOneShot(flatClip("kick", 1000, 0.5f));
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    // Asked for while the source is still disabled, so the request has to be dropped.
    s->playOneShot(flatClip("kick", 1000, 0.5f));
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(PlatformFixture, EachStartIsTracedWithItsVoiceVolumeAndMute) {
    std::vector<std::string> lines;
    Trace::setSink([&](const std::string& l) { lines.push_back(l); });
    Trace::setEnabled(true);
    AudioSource* s = source("AudSrc_Goal");
    s->clip = flatClip("music", 10, 0.5f);
    s->setVolume(0.5f);
    s->play();
    s->setMute(true);
    s->playOneShot(flatClip("goal", 10, 0.5f), 0.5f);
    // Tracing is stopped and the sink replaced before the first ASSERT, which can leave the test
    // early. The sink holds a reference to the local lines and must not outlive it.
    Trace::setEnabled(false);
    Trace::setSink({});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("audio \"AudSrc_Goal\" \"music\" 0.50 play unmuted"), std::string::npos) << lines[0];
    // The traced volume is the source's times the one-shot's own, 0.5 * 0.5 = 0.25. Mute appears
    // as a separate word and does not turn the number to zero.
    EXPECT_NE(lines[1].find("audio \"AudSrc_Goal\" \"goal\" 0.25 oneshot muted"), std::string::npos) << lines[1];
}

}  // namespace
