// Numbers as the game's texts show them.
#pragma once

#include <string>

namespace engine {

// The general number format of the game's texts: the shortest of fixed and scientific
// notation at up to seven significant digits, trailing zeros dropped ("0.5", "-1.234568",
// "2", "1E-05", "1.5E+07"), scientific once the exponent is below -4 or above 6. A negative
// zero reads "0"; the non-numbers read "NaN", "Infinity" and "-Infinity". Independent of the
// C locale.
std::string generalNumber(float value);

}  // namespace engine
