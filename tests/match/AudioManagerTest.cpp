// The sound cues: countdown ticks and "Go", the goal cue's mute of the music, the hit cue, and
// the win and loss cues.
#include "MatchFixture.h"

#include <gtest/gtest.h>

using namespace matchtest;

namespace {

// Voices that play a source's own clip, such as the looping music, are left out, so the result is
// the number of cues overlapping at this moment. Each one-shot voice must carry a clip, as its
// name is read without a check.
int oneShotsOf(const engine::AudioSource& source, const std::string& clip) {
    int n = 0;
    for (const auto& v : source.voices())
        if (v.oneShot && v.clip->name == clip) ++n;
    return n;
}

}  // namespace

TEST(CountdownSound, TicksUpToOneAndGoAbove) {
    struct Case {
        float vol;
        const char* clip;
        float sourceVolume;
        bool music;
    };
    const Case cases[] = {
        {0.3f, "Tick", 0.3f, false},
        {0.6f, "Tick", 0.6f, false},
        {1.0f, "Tick", 1.0f, false},
        {2.0f, "Go", 0.6f, true},  // "Go" keeps the source's volume, here the 0.6 set before
    };
    // Each case builds its own match and steps no frame, so the opening countdown adds no cue and
    // voices()[0] is the one asked for here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vol);
        MatchFixture m;
        m.countdownSource->setVolume(0.6f);
        m.audio->coundownSound(c.vol);
        ASSERT_EQ(1u, m.countdownSource->voices().size());
        EXPECT_EQ(c.clip, m.countdownSource->voices()[0].clip->name);
        EXPECT_TRUE(m.countdownSource->voices()[0].oneShot);
        EXPECT_FLOAT_EQ(c.sourceVolume, m.countdownSource->volume());
        EXPECT_EQ(c.music, m.musicSource->isPlaying());
    }
}

TEST(GoalSound, MusicReturnsPointThreeSecondsAfterTheFirstOfQuickGoals) {
    MatchFixture m;
    m.run(2.1f);  // past "Go": the music plays
    ASSERT_TRUE(m.musicSource->isPlaying());

    m.audio->SoundGoal();
    const double first = engine::Time::timeAsDouble();
    EXPECT_TRUE(m.musicSource->mute());
    m.run(0.1f);
    m.audio->SoundGoal();
    EXPECT_EQ(2, oneShotsOf(*m.goalSource, "Goal")) << "the cues overlap";

    // Stops one frame short of the unmute. At 1/60 s a frame, 0.3 s is 18 frames: run(0.1f) took
    // 6, this loop goes on to the 17th, and the single frame after it is the 18th.
    while (engine::Time::timeAsDouble() + kFrame < first + 0.3) {
        m.frame();
        ASSERT_TRUE(m.musicSource->mute()) << engine::Time::timeAsDouble() - first;
    }
    m.frame();
    EXPECT_FALSE(m.musicSource->mute()) << "unmuted 0.3 s after the first goal";
    EXPECT_TRUE(m.musicSource->isPlaying()) << "the music went on in silence";
    // Goes on to 0.6 s after the first goal, past 0.4 s, where 0.3 s counted from the second goal
    // would end.
    m.run(0.3f);
    EXPECT_FALSE(m.musicSource->mute()) << "the second goal's unmute changes nothing";
}

TEST(GoalSound, AnEndDuringTheMuteIsHeardWhenTheMuteEnds) {
    MatchFixture m;
    m.run(2.1f);
    m.audio->SoundGoal();
    m.run(0.1f);
    m.audio->Sound_Winplay();
    EXPECT_TRUE(m.musicSource->mute());
    EXPECT_EQ("Win", m.musicSource->clip->name);
    // 0.1 s and 0.25 s make 0.35 s, just past the 0.3 s mute that began with the goal.
    m.run(0.25f);
    EXPECT_FALSE(m.musicSource->mute());
    EXPECT_TRUE(m.musicSource->isPlaying());
}

TEST(HitSound, OverlappingHitsOverlap) {
    MatchFixture m;
    m.audio->Sound_TargetHit();
    // No frame runs between the two calls, so the first cue cannot have ended before the second
    // starts.
    m.audio->Sound_TargetHit();
    EXPECT_EQ(2, oneShotsOf(*m.hitSource, "Hit"));
}

// The result panel stays up for as long as the player likes; its cue is heard once, even though
// the music it replaces loops.
TEST(EndSound, WinAndLossPlayOnceAndThenTheBackgroundIsSilent) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        MatchFixture m;
        m.run(2.1f);
        ASSERT_TRUE(m.musicSource->loop) << "the music loops";
        win ? m.audio->Sound_Winplay() : m.audio->Sound_Lossplay();
        // The clip is by now the win or loss cue. The checks fall half a second before and half a
        // second after its end, so a source that still looped would be caught playing at the
        // second one.
        m.run(m.musicSource->clip->length() - 0.5f);
        EXPECT_TRUE(m.musicSource->isPlaying());
        m.run(1.0f);
        EXPECT_FALSE(m.musicSource->isPlaying()) << "the cue plays again";
    }
}

TEST(EndSound, WinAndLossReplaceTheMusicAtFullVolume) {
    struct Case {
        bool win;
        const char* clip;
    };
    for (const Case c : {Case{true, "Win"}, Case{false, "Loss"}}) {
        SCOPED_TRACE(c.clip);
        MatchFixture m;
        m.run(2.1f);
        m.musicSource->setVolume(0.4f);
        // Adds a voice that is not the music, so the count below has to tell one-shots from clip
        // voices.
        m.musicSource->playOneShot(m.goalCue);
        c.win ? m.audio->Sound_Winplay() : m.audio->Sound_Lossplay();
        EXPECT_FLOAT_EQ(1.0f, m.musicSource->volume());
        ASSERT_TRUE(m.musicSource->clip);
        EXPECT_EQ(c.clip, m.musicSource->clip->name);
        int clipVoices = 0;
        for (const auto& v : m.musicSource->voices()) {
            if (v.oneShot) continue;
            ++clipVoices;
            EXPECT_EQ(c.clip, v.clip->name);
            EXPECT_DOUBLE_EQ(0, v.cursor) << "from the start";
        }
        // Two clip voices here would mean that the old music still sounds under the cue.
        EXPECT_EQ(1, clipVoices) << "the music stopped";
    }
}
