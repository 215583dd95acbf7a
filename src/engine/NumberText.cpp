/*
 * Answers NaN, infinities and zero directly, then has toCharsGeneral write the rest into a stack
 * buffer and capitalises the exponent mark.
 */
#include "engine/NumberText.h"

#include "engine/CharConv.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {

std::string generalNumber(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";  // -0 too
    std::array<char, 32> buffer{};
    const auto [end, error] =
        toCharsGeneral(buffer.data(), buffer.data() + buffer.size(), static_cast<double>(value), 7);
    // If the conversion fails the range is empty, and so is the returned text.
    std::string text(buffer.data(), error == std::errc() ? end : buffer.data());
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace engine
