// Number <-> text conversions in the "C" locale, as <charconv> gives them. The browser build's
// C++ library (emscripten 3.1.6) has no floating-point from_chars/to_chars and no bit_cast;
// there the same results come from strtod and printf's %.*g, which the standard defines
// to_chars' general format by, so a number reads and prints the same on both builds.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// std::from_chars for integers and floating point (its general format): the longest number at
// the start of [first, last), no leading space or '+', no hex; `value` is untouched on failure.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    if constexpr (std::is_integral_v<T>) {
        return std::from_chars(first, last, value);
    } else {
        std::string text(first, last);
        if (text.empty() || std::strchr(" \t\n\v\f\r+", text[0])) return {first, std::errc::invalid_argument};
        // "0x1p3" is the number 0 followed by other text, as from_chars reads it.
        const size_t sign = text[0] == '-' ? 1 : 0;
        if (text.size() > sign + 1 && text[sign] == '0' && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
            text.resize(sign + 1);
        char* end = nullptr;
        errno = 0;
        const T read = std::is_same_v<T, float> ? std::strtof(text.c_str(), &end) : std::strtod(text.c_str(), &end);
        if (end == text.c_str()) return {first, std::errc::invalid_argument};
        const char* stop = first + (end - text.c_str());
        if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
        value = read;
        return {stop, std::errc()};
    }
#endif
}

// std::to_chars(first, last, value, std::chars_format::general, precision).
inline std::to_chars_result toCharsGeneral(char* first, char* last, double value, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::general, precision);
#else
    const int n = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", precision, value);
    if (n < 0 || n >= last - first) return {last, std::errc::value_too_large};
    return {first + n, std::errc()};
#endif
}

// std::to_chars(first, last, value) for a float: the shortest text that reads back as the same
// float (where the library lacks it, the fewest significant digits of printf's %g that do).
inline std::to_chars_result toCharsShortest(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    std::to_chars_result r{last, std::errc::value_too_large};
    for (int precision = 1; precision <= 9; ++precision) {
        r = toCharsGeneral(first, last, value, precision);
        if (r.ec != std::errc() || std::strtof(std::string(first, r.ptr).c_str(), nullptr) == value) break;
    }
    return r;
#endif
}

// The bits of a float, as std::bit_cast<uint32_t> gives them.
inline uint32_t floatBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace engine
