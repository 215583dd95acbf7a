#include "match/AudioManager.h"

#include "engine/Routine.h"
#include "match/PlayerOptions.h"

engine::Ref<AudioManager> AudioManager::_instance;

void AudioManager::awake() {
    _instance = this;
}

void AudioManager::coundownSound(float vol) {
    if (vol <= 1) {
        Sound_Countdown_src->setVolume(vol);
        Sound_Countdown_src->playOneShot(Sound_CountDown321_Clip);
        return;
    }
    // "Go" keeps the last tick's volume; the music starts with it, unless the player turned it off.
    Sound_Countdown_src->playOneShot(Sound_CountDownGo_Clip);
    if (PlayerOptions::musicOn()) AudioSrc_Bg->play();
}

void AudioManager::SoundGoal() {
    AudioSrc_Bg->setMute(true);
    AudSrc_Goal->playOneShot(Audio_Goal);
    startRoutine(PlayAgain());
}

void AudioManager::Sound_TargetHit() {
    AudTarget->playOneShot(AudioTargetHit);
}

void AudioManager::PlayTargetHit() {
    if (AudioManager* audio = _instance.get()) audio->Sound_TargetHit();
}

void AudioManager::Sound_Winplay() {
    PlayOnBackground(Sound_Win);
}

void AudioManager::Sound_Lossplay() {
    PlayOnBackground(Sound_Loss);
}

// Each goal unmutes on its own; an earlier goal's unmute is never cancelled.
engine::Routine AudioManager::PlayAgain() {
    co_await engine::wait(0.3f);
    AudioSrc_Bg->setMute(false);
}

// The cue is heard once: the music's looping ends with the music.
void AudioManager::PlayOnBackground(const Clip& cue) {
    AudioSrc_Bg->setVolume(1);
    AudioSrc_Bg->clip = cue;
    AudioSrc_Bg->loop = false;
    AudioSrc_Bg->play();
}
