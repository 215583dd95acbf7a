// The general number format of the game's texts: up to seven significant digits, no trailing
// zeros, scientific notation outside 1E-05 .. 9999999, the same in every C locale.
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::generalNumber;

TEST(NumberText, WritesUpToSevenSignificantDigitsInTheGeneralFormat) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},
        {-1.5f, "-1.5"},
        {2.0f, "2"},
        {-2.0f, "-2"},
        {1.2345678f, "1.234568"},     // rounded at the seventh digit
        {-0.81168743f, "-0.8116874"},
        {0.1f, "0.1"},                // the nearest float, not its binary digits
        {1.9999999f, "2"},            // rounding carries into the next digit
        {0.0001f, "0.0001"},          // fixed down to an exponent of -4
        {0.00001f, "1E-05"},          // scientific below it, two exponent digits
        {-0.0000123456789f, "-1.234568E-05"},
        {1234567.0f, "1234567"},      // fixed up to seven integer digits
        {12345678.0f, "1.234568E+07"},
        {1e20f, "1E+20"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, generalNumber(c.value)) << c.value;
}

TEST(NumberText, TheTextReadsBackAsTheValueToSevenDigits) {
    for (float v = -2.0f; v <= 2.0f; v += 0.0137f) {
        const float back = std::stof(generalNumber(v));
        EXPECT_NEAR(back, v, std::abs(v) * 1e-6f + 1e-7f) << generalNumber(v);
    }
}
