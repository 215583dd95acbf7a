// The player's switches, stored with the other settings: sound, music and vibration, each on
// unless the store says 0 ("SoundOn", "MusicOn", "VibrationOn"; a missing or unreadable key
// is on, so an older settings file plays as before).
//
// Sound off silences every clip of the game (the engine's sound switch, pushed by apply() at
// start-up and by every change); music off leaves the cues and keeps only the background music
// from starting; vibration off keeps the match from switching haptics on.
#pragma once

class PlayerOptions {
public:
    static constexpr const char* kSoundKey = "SoundOn";
    static constexpr const char* kMusicKey = "MusicOn";
    static constexpr const char* kVibrationKey = "VibrationOn";

    static bool soundOn();
    static bool musicOn();
    static bool vibrationOn();
    // Each stores the switch and applies it at once.
    static void setSoundOn(bool on);
    static void setMusicOn(bool on);
    static void setVibrationOn(bool on);

    // Hands the stored switches to the engine; the program calls it once the settings are open.
    static void apply();
};
