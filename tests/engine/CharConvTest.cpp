// Number text conversions: the same answers as <charconv> gives, on the desktop build (where
// they are <charconv>) and the browser build (where strtod and printf stand in).
#include "engine/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Tables of inputs go through fromChars, toCharsGeneral and toCharsShortest, and the returned
// error code and end pointer are checked along with the value or text. The end pointer carries the
// length: characters consumed when reading, characters written when writing. Each case uses its
// own local variable or buffer, so the tests share no state.
struct Read {
    const char* text;
    bool ok;
    double value;  // when ok
    int used;      // characters read, when ok
};

TEST(CharConv, ReadsAFloatingNumberAsFromCharsDoes) {
    // The hex, plus and space rows are where plain strtod differs: it would read "0x1p3" as 8,
    // while here reading stops at the x, giving 0 with one character used.
    const Read cases[] = {
        {"1.5", true, 1.5, 3},         {"-0.25", true, -0.25, 5},   {"2e3", true, 2000, 3},
        {"7.5 m/s", true, 7.5, 3},     {"0x1p3", true, 0, 1},       {"-0x10", true, -0.0, 2},
        {"inf", true, INFINITY, 3},    {"+1", false, 0, 0},         {" 1", false, 0, 0},
        {"", false, 0, 0},             {"abc", false, 0, 0},        {"-", false, 0, 0},
    };
    for (const Read& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        // No row expects 42, so any write during a failed read shows up.
        double value = 42;
        const auto [end, error] = engine::fromChars(text.data(), text.data() + text.size(), value);
        EXPECT_EQ(error == std::errc(), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            // -0.0 == 0.0 holds, so only the sign bit can check the "-0x10" row.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
            EXPECT_EQ(end - text.data(), c.used);
        } else {
            EXPECT_EQ(value, 42) << "a failed read leaves the value alone";
        }
    }
}

TEST(CharConv, AFloatIsReadAsTheNearestFloat) {
    const std::string text = "0.1";
    float value = 0;
    engine::fromChars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(value, 0.1f);
    // 1e60 fits a double but exceeds the largest float, about 3.4e38, so the range must be judged
    // for float.
    const std::string huge = "1e60";
    float untouched = 3;
    EXPECT_EQ(engine::fromChars(huge.data(), huge.data() + huge.size(), untouched).ec, std::errc::result_out_of_range);
    EXPECT_EQ(untouched, 3);
}

TEST(CharConv, WritesTheGeneralFormatWithAPrecision) {
    // Precision counts significant digits: 12345678 has eight, so at 7 it rounds and turns to
    // exponent form.
    const struct {
        double value;
        int precision;
        const char* text;
    } cases[] = {{0.1f, 7, "0.1"}, {1234567.0, 7, "1234567"}, {12345678.0, 7, "1.234568e+07"},
                 {-2.5, 3, "-2.5"}, {1e-5, 7, "1e-05"},     {0.30000001192092896, 7, "0.3"}};
    for (const auto& c : cases) {
        char buffer[32];
        const auto [end, error] = engine::toCharsGeneral(buffer, buffer + sizeof buffer, c.value, c.precision);
        ASSERT_EQ(error, std::errc());
        EXPECT_EQ(std::string(buffer, end), c.text);
    }
    // "12345" needs five characters and only three fit.
    char small[3];
    EXPECT_EQ(engine::toCharsGeneral(small, small + sizeof small, 12345.0, 7).ec, std::errc::value_too_large);
}

TEST(CharConv, AFloatIsWrittenInTheFewestDigitsThatReadBackAsIt) {
    // A frame's length as a replay keeps it: exact, and short.
    const struct {
        float value;
        const char* text;
    } cases[] = {{0.1f, "0.1"}, {1.0f / 60.0f, "0.016666668"}, {0.25f, "0.25"}, {-3.0f, "-3"}, {16.6875f, "16.6875"}};
    for (const auto& c : cases) {
        char buffer[32];
        const auto [end, error] = engine::toCharsShortest(buffer, buffer + sizeof buffer, c.value);
        ASSERT_EQ(error, std::errc());
        EXPECT_EQ(std::string(buffer, end), c.text);
        // 1/60 needs all eight digits of 0.016666668 to survive this round trip.
        EXPECT_EQ(std::strtof(std::string(buffer, end).c_str(), nullptr), c.value);
    }
}

}  // namespace
