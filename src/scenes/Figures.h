// Low-poly people made of primitives: rounded limbs (capsules), a round head, a block of
// shorts. A figure stands with its feet at its root's origin, faces the root's +z and is
// about 1.9 m tall. Every visible part sits under one child, "Body", so hiding that child
// hides the figure; an unseen disc at the feet casts its one soft blob shadow.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace scenes {

struct FigureLook {
    engine::Color shirt;
    engine::Color shorts;
    engine::Color socks;
    engine::Color skin = engine::Color::hex(0xe3b48c);
    engine::Color hair = engine::Color::hex(0x3b2a1e);
    engine::Color boots = engine::Color::hex(0x22252b);
    bool gloves = false;
    engine::Color glove = engine::Color::hex(0xf4f4f4);
    float armSpread = 8;  // degrees out from the sides
};

namespace looks {
FigureLook playerKicker();    // blue
FigureLook opponent0Kicker();  // red
FigureLook opponent1Kicker();  // yellow
FigureLook goalkeeper();       // lime green with big gloves
}  // namespace looks

// Adds the "Body" child with the figure's parts and returns it.
engine::GameObject& buildFigure(engine::GameObject& root, const FigureLook& look);

}  // namespace scenes
