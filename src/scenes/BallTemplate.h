// The player's ball and its floating score text, as templates the match clones.
//
// The ball: tag "Ball", a rigid body with gravity off (the flight moves it; gravity comes on
// when the flight hands it to physics), a sphere collider, a trail, a kick sound that the
// flight plays, the particle-physics markers, a sweep against skipping thin colliders (blind
// to the invisible drawing surface), the flight behaviour (off until the kick) and
// ForceToBall with its speed, its fever flames (an inactive child) and the score text.
// The opponents' balls are the same but for their behaviour, their colour and their gravity.
#pragma once

#include "engine/Audio.h"
#include "engine/Scene.h"

#include <memory>

namespace scenes {

// A floating "+1": its first child carries the world text.
engine::Template scoreTextTemplate();
engine::Template playerBallTemplate(std::shared_ptr<const engine::AudioClip> kickSound);
// Opponent 0's or 1's ball, named as its clones are ("AIFootball0", "AIFootball1"), with
// patches of the opponent's colour and AIForceToBall in place of the player's behaviour.
engine::Template opponentBallTemplate(int opponent, std::shared_ptr<const engine::AudioClip> kickSound,
                                      const engine::Color& patch);

}  // namespace scenes
