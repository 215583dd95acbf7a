/*
 * Scores a limb's contacts: a contact from outside the figure is priced by its relative speed,
 * added to the score in the shared StairDismount, and shown as a text placed over the limb.
 */
#include "obstacles/RagdollPartScript.h"

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Transform.h"
#include "obstacles/StairDismount.h"

#include <cmath>
#include <string>

namespace {

// Round to nearest, an exact half to the even neighbour, whatever the floating-point
// environment's rounding mode says.
double roundHalfToEven(double v) {
    // Flooring first keeps the fraction in 0 to 1, so the result does not depend on a rounding
    // mode: 4.5 gives lower 4, which is even and stays, while 5.5 gives 5, which is odd and
    // becomes 6.
    const double lower = std::floor(v);
    const double fraction = v - lower;
    if (fraction > 0.5) return lower + 1;
    if (fraction < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace

int RagdollPartScript::pointsFor(float speed) {
    // Written as a negation so that a NaN speed also scores 0 instead of reaching the integer
    // cast.
    if (!(speed > 4)) return 0;
    return static_cast<int>(roundHalfToEven(speed)) * 100;
}

void RagdollPartScript::onCollisionEnter(const engine::Collision& collision) {
    // Limbs of one figure share a root, so their knocks against each other score nothing.
    if (&collision.transform().root() == &transform().root()) return;
    const int points = pointsFor(glm::length(collision.relativeVelocity));
    if (points == 0 || !mainScript) return;
    mainScript->score += points;
    showPoints(points);
}

void RagdollPartScript::showPoints(int points) {
    if (!mainScript->scoreTextTemplate) return;
    engine::GameObject* text = engine::instantiate(mainScript->scoreTextTemplate, engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    if (auto* mesh = text->getComponentInChildren<engine::TextMesh>()) mesh->setText(std::to_string(points));
    text->transform().setPosition(transform().position());
    text->transform().translate(mainScript->nextPointsOffset(), engine::Space::Self);
}
