// The player's ball and its floating score text, as templates the match clones.
//
// The ball: tag "Ball", a rigid body with gravity off (the flight moves it; gravity comes on
// when the flight hands it to physics), a sphere collider, a trail, a kick sound that the
// flight plays, the particle-physics markers, a sweep against skipping thin colliders (blind
// to the invisible drawing surface), the flight behaviour (off until the kick) and
// ForceToBall with its speed, its fever flames (an inactive child) and the score text.
#pragma once

#include "engine/Audio.h"
#include "engine/Scene.h"

#include <memory>

namespace scenes {

// A floating "+1": its first child carries the world text.
engine::Template scoreTextTemplate();
engine::Template playerBallTemplate(std::shared_ptr<const engine::AudioClip> kickSound);

}  // namespace scenes
