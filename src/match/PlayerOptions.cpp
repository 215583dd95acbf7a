/*
 * Reads and writes the player's switches as integers, 1 for on and 0 for off. A missing key reads
 * as 1, and any value other than 0 counts as on.
 */
#include "match/PlayerOptions.h"

#include "engine/Audio.h"
#include "engine/Settings.h"

namespace {

bool switchOn(const char* key) { return engine::Settings::getInt(key, 1) != 0; }

void store(const char* key, bool on) {
    engine::Settings::setInt(key, on ? 1 : 0);
    // Applying after the write matters, because apply reads the switch back from the store.
    PlayerOptions::apply();
}

}  // namespace

bool PlayerOptions::soundOn() { return switchOn(kSoundKey); }
bool PlayerOptions::musicOn() { return switchOn(kMusicKey); }
bool PlayerOptions::vibrationOn() { return switchOn(kVibrationKey); }

void PlayerOptions::setSoundOn(bool on) { store(kSoundKey, on); }
void PlayerOptions::setMusicOn(bool on) { store(kMusicKey, on); }
void PlayerOptions::setVibrationOn(bool on) { store(kVibrationKey, on); }

void PlayerOptions::apply() { engine::AudioSource::setSoundOn(soundOn()); }
