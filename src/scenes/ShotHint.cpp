/*
 * Deactivates its own object once pathCreator moves; without one, it stays.
 */
#include "scenes/ShotHint.h"

#include "engine/GameObject.h"
#include "shot/PathCreator.h"

namespace scenes {

void ShotHint::update() {
    if (pathCreator && pathCreator->ismove) gameObject().setActive(false);
}

}  // namespace scenes
