#include "scenes/BallTemplate.h"

#include "engine/Audio.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "opponents/AIForceToBall.h"
#include "scenes/GameLayout.h"
#include "scenes/RiseAndFade.h"
#include "scenes/SceneKit.h"
#include "shot/DontGoThroughThings.h"
#include "shot/ForceToBall.h"
#include "shot/ParabolaController_Demo.h"

namespace scenes {
namespace {

engine::GameObject& addFeverFlames(engine::GameObject& ball) {
    engine::GameObject& effect = makeChild(ball, "FeverEffect");
    auto* flames = effect.addComponent<engine::ParticleSystem>();
    flames->loop = true;
    flames->burst = 12;
    flames->rate = 70;
    flames->lifetime = 0.45f;
    flames->speed = 1.2f;
    flames->spread = 0.5f;
    flames->size = 0.22f;
    flames->gravity = -2;  // flames rise
    flames->color = Color::hex(0xff7a1a);
    flames->color2 = Color::hex(0xffd23a);
    addVisual(effect, "Glow", engine::PrimitiveMesh::Sphere, glowing(Color::hex(0xff9a2a, 0.45f), 0.8f), Vec3(0),
              Vec3(0.75f), Vec3(0), false);
    effect.setActive(false);
    return effect;
}

}  // namespace

engine::Template scoreTextTemplate() {
    return {"ScoreText", [](engine::GameObject& root) {
                root.addComponent<RiseAndFade>();
                engine::GameObject& label = makeChild(root, "Text", Vec3(0, 0.6f, 0));
                auto* text = label.addComponent<engine::TextMesh>();
                // No text of its own: the goal writes "+1" or "+2" once.
                text->characterSize = 1.0f;
                text->color = Color::white();
            }};
}

namespace {

// What every ball has: tag "Ball" on the balls' own layer, a rigid body, a sphere collider,
// its look, a trail, the kick sound that the flight plays, the particle-physics markers, the
// sweep against skipping thin colliders (blind to the drawing surface, to other balls and to
// fallen figures)
// and the flight (off until the kick).
ParabolaController_Demo& addBallBasics(engine::GameObject& root, const std::shared_ptr<const engine::AudioClip>& kickSound,
                                       bool gravity, const Color& patch) {
    root.tag = "Ball";
    root.layer = layout::kBallLayer;
    auto* body = root.addComponent<engine::Rigidbody>();
    body->setMass(1);
    body->setUseGravity(gravity);
    // A spent ball at rest beside a fallen figure would keep the figure awake with it.
    body->setSleepDelay(0.5f);
    addSphere(root, layout::kBallRadius);
    addVisual(root, "Look", engine::PrimitiveMesh::Sphere, patterned(Color::white(), patch, engine::Pattern::Ball),
              Vec3(0), Vec3(2 * layout::kBallRadius));

    auto* trail = root.addComponent<engine::TrailRenderer>();
    trail->time = 0.35f;
    trail->width = 0.32f;
    trail->color = Color(1, 1, 1, 0.55f);

    auto* sound = root.addComponent<engine::AudioSource>();
    sound->clip = kickSound;
    sound->setVolume(0.8f);

    root.addComponent<engine::ParticleCollider>();
    root.addComponent<engine::ParticleRigidbody>();
    root.addComponent<DontGoThroughThings>()->layerMask =
        engine::Layers::AllMask & ~(1u << layout::kDrawOnlyLayer) & ~(1u << layout::kBallLayer) &
        ~(1u << layout::kFallenLayer);

    auto* flight = root.addComponent<ParabolaController_Demo>();
    flight->Aud_src = sound;
    flight->setEnabled(false);  // the kick turns it on
    return *flight;
}

}  // namespace

engine::Template playerBallTemplate(std::shared_ptr<const engine::AudioClip> kickSound) {
    return {"Football", [kickSound](engine::GameObject& root) {
                // Gravity comes on when the flight hands the ball to physics.
                ParabolaController_Demo& flight = addBallBasics(root, kickSound, false, Color::hex(0x1d1f24));
                auto* force = root.addComponent<ForceToBall>();
                force->BallSpeed = layout::kBallSpeed;
                force->_effect = &addFeverFlames(root);
                force->_ScorePreab = scoreTextTemplate();
                flight._force = force;
                flight.isAI = false;
            }};
}

// The opponent's pushes leave gravity alone, so its ball keeps gravity throughout: the flight
// places it, and the moment the flight lets go it falls under its own weight.
engine::Template opponentBallTemplate(int opponent, std::shared_ptr<const engine::AudioClip> kickSound,
                                      const Color& patch) {
    return {opponent == 0 ? "AIFootball0" : "AIFootball1", [kickSound, patch](engine::GameObject& root) {
                ParabolaController_Demo& flight = addBallBasics(root, kickSound, true, patch);
                auto* force = root.addComponent<AIForceToBall>();
                force->BallSpeed = layout::kOpponentBallSpeed;
                flight._AIForce = force;
                flight.isAI = true;
            }};
}

}  // namespace scenes
