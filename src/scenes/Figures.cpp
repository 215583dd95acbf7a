#include "scenes/Figures.h"

#include "scenes/SceneKit.h"

namespace scenes {
namespace {

using engine::PrimitiveMesh;

void addLeg(engine::GameObject& body, float x, const FigureLook& look) {
    addVisual(body, "Leg", PrimitiveMesh::Capsule, plain(look.skin), Vec3(x, 0.5f, 0), Vec3(0.19f, 0.4f, 0.19f),
              Vec3(0), false);
    addVisual(body, "Sock", PrimitiveMesh::Cylinder, plain(look.socks), Vec3(x, 0.27f, 0), Vec3(0.205f, 0.15f, 0.205f),
              Vec3(0), false);
    addVisual(body, "Boot", PrimitiveMesh::Cube, plain(look.boots), Vec3(x, 0.05f, 0.04f), Vec3(0.17f, 0.1f, 0.3f),
              Vec3(0), false);
}

void addArm(engine::GameObject& body, float side, const FigureLook& look) {
    const float x = side * 0.32f;
    const Vec3 tilt(0, 0, side * look.armSpread);
    addVisual(body, "Sleeve", PrimitiveMesh::Capsule, plain(look.shirt), Vec3(x, 1.45f, 0), Vec3(0.15f, 0.12f, 0.15f),
              tilt, false);
    addVisual(body, "Arm", PrimitiveMesh::Capsule, plain(look.skin), Vec3(x + side * 0.03f, 1.22f, 0),
              Vec3(0.12f, 0.26f, 0.12f), tilt, false);
    const Color hand = look.gloves ? look.glove : look.skin;
    const float handSize = look.gloves ? 0.17f : 0.12f;
    addVisual(body, look.gloves ? "Glove" : "Hand", PrimitiveMesh::Sphere, plain(hand),
              Vec3(x + side * 0.07f, 0.96f, 0), Vec3(handSize), Vec3(0), false);
}

}  // namespace

namespace looks {

FigureLook playerKicker() {
    return {.shirt = Color::hex(0x2a6fe0), .shorts = Color::hex(0xf5f7fb), .socks = Color::hex(0x2a6fe0)};
}

FigureLook opponent0Kicker() {
    return {.shirt = Color::hex(0xe23b3b), .shorts = Color::hex(0x2b2f3a), .socks = Color::hex(0xe23b3b),
            .hair = Color::hex(0x121212)};
}

FigureLook opponent1Kicker() {
    return {.shirt = Color::hex(0xf7c520), .shorts = Color::hex(0x1f4fa8), .socks = Color::hex(0xf7c520),
            .skin = Color::hex(0xb9825a), .hair = Color::hex(0x1d140e)};
}

FigureLook goalkeeper() {
    return {.shirt = Color::hex(0x9be22b), .shorts = Color::hex(0x1c1f26), .socks = Color::hex(0x9be22b),
            .hair = Color::hex(0x7a4a22), .gloves = true, .glove = Color::hex(0xff8a1f), .armSpread = 28};
}

}  // namespace looks

engine::GameObject& buildFigure(engine::GameObject& root, const FigureLook& look) {
    engine::GameObject& body = makeChild(root, "Body");
    body.layer = root.layer;
    addLeg(body, -0.12f, look);
    addLeg(body, 0.12f, look);
    addVisual(body, "Shorts", PrimitiveMesh::Cube, plain(look.shorts), Vec3(0, 0.95f, 0), Vec3(0.46f, 0.24f, 0.28f),
              Vec3(0), false);
    addVisual(body, "Torso", PrimitiveMesh::Capsule, plain(look.shirt), Vec3(0, 1.32f, 0), Vec3(0.48f, 0.33f, 0.3f),
              Vec3(0), false);
    // An unseen disc at the feet that casts the figure's one blob shadow.
    addVisual(body, "ShadowCaster", PrimitiveMesh::Cylinder, plain(Color(0, 0, 0, 0)), Vec3(0, 0.01f, 0.05f),
              Vec3(0.75f, 0.005f, 0.75f), Vec3(0), true);
    addArm(body, -1, look);
    addArm(body, 1, look);
    addVisual(body, "Head", PrimitiveMesh::Sphere, plain(look.skin), Vec3(0, 1.8f, 0), Vec3(0.32f), Vec3(0), false);
    addVisual(body, "Hair", PrimitiveMesh::Sphere, plain(look.hair), Vec3(0, 1.88f, -0.03f), Vec3(0.34f, 0.2f, 0.34f),
              Vec3(0), false);
    return body;
}

}  // namespace scenes
