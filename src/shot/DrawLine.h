// DrawLine: marks an object that carries a drawn curve in the scene; it has no fields and
// does nothing of its own.
#pragma once

#include "engine/Component.h"

class DrawLine : public engine::Behaviour {
};
