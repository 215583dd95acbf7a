// The sound cues of the game scene.
//
// One AudioManager per game scene, registered in `_instance` on creation. It owns no state
// beyond its sources and clips: countdown ticks and the "Go" cue (which starts the background
// music), the goal cue (the music is muted for 0.3 s of game time from each goal; several
// goals in quick succession unmute 0.3 s after the first), the hit cue, and the win and loss
// cues that replace the music at the end of the match. A clip played "once" is a one-shot on
// its source: it overlaps other sounds and leaves the source's own clip alone. With the
// player's music switch off the music never starts; every cue, win and loss included, still plays.
#pragma once

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <memory>

class AudioManager : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static engine::Ref<AudioManager> _instance;

    engine::Ref<engine::AudioSource> AudTarget;
    Clip AudioTargetHit;
    Clip Sound_Win;
    Clip Sound_Loss;
    engine::Ref<engine::AudioSource> AudioSrc_Bg;  // the music; also plays the win/loss cue
    engine::Ref<engine::AudioSource> AudSrc_Goal;
    Clip Audio_Goal;
    engine::Ref<engine::AudioSource> Sound_Countdown_src;
    Clip Sound_CountDown321_Clip;
    Clip Sound_CountDownGo_Clip;

    void awake() override;

    // Up to 1: a tick at that volume. Above 1: the "Go" cue, then the music starts.
    void coundownSound(float vol);
    void SoundGoal();
    void Sound_TargetHit();
    void Sound_Winplay();
    void Sound_Lossplay();

    // The hit cue of the current game scene's manager; nothing in a scene without one.
    static void PlayTargetHit();

private:
    engine::Routine PlayAgain();
    void PlayOnBackground(const Clip& cue);
};
