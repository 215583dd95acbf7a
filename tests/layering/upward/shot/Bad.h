// A header of the shot that reaches up into the match: the include check must refuse it.
#pragma once

#include "engine/Component.h"
#include "match/ScoreManager.h"
