// The game scene's sounds, synthesised in memory at start-up (mono, 44.1 kHz, peaks kept
// below 0.8 so several cues can overlap without clipping). Each call builds a fresh clip;
// the scene builds them once and shares them between sources and templates. The synthesis
// uses its own fixed noise generator, so it never draws from the game's seeded Random.
#pragma once

#include "engine/Audio.h"

#include <memory>

namespace scenes::sounds {

using Clip = std::shared_ptr<const engine::AudioClip>;

Clip countdownTick();  // a short, soft wooden blip for "3", "2", "1"
Clip goWhistle();      // the referee's trilled whistle for "Go"
Clip music();          // an 8 s upbeat loop (C G Am F), seamless when looped
Clip goalCheer();      // a crowd roar swelling over a bright chime
Clip hit();            // a dull thud: the ball knocking into a figure or the keeper
Clip winFanfare();     // a rising brass arpeggio on a held major chord
Clip lossSting();      // a descending "wah wah wah wah"
Clip kick();           // the boot meeting the ball

}  // namespace scenes::sounds
