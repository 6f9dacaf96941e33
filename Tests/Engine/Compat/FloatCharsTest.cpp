/*
 * Runs charconv_fallback and the standard library's charconv on the same inputs and requires equal
 * results, so expected values are computed at run time instead of being written down. Parsing is
 * compared by error code, stopping point and value; formatting is compared by text, both in
 * shortest form and with a given precision. Floats also make a round trip, from value to text and
 * back. Hand-picked edge cases are joined by powers of two and by random bit patterns from a fixed
 * seed, which keeps failures repeatable.
 */
#include "Engine/Compat/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

// The fallback against the standard library's own floating-point charconv (libstdc++ has it):
// the web build's standard library lacks it and uses the fallback, so both builds must agree.
namespace engine {
namespace {

// Gives the value's bit pattern as a decimal number. Comparing these tells -0 from 0, which ==
// treats as equal. T must be 4 or 8 bytes wide to match the chosen integer.
template <typename T> std::string bits(T value) {
    using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
    U u;
    std::memcpy(&u, &value, sizeof u);
    return std::to_string(u);
}

template <typename T> void expectSameParse(std::string_view text) {
    // Both results start from the same odd value, so a refused parse that wrote to its output on
    // one side only would show as a difference.
    T ours = T(-7.25), theirs = T(-7.25);
    const auto a = charconv_fallback::fromChars(text.data(), text.data() + text.size(), ours);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(static_cast<int>(a.ec), static_cast<int>(b.ec)) << '"' << text << '"';
    // Compares how much was consumed: "12abc" stops after 2 characters, and "1e" after 1 because
    // the exponent has no digits.
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // NaNs need to agree only in being NaN and in sign; their remaining bits are not compared.
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(ours)) << text;
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << text;
    } else {
        EXPECT_EQ(bits(ours), bits(theirs)) << '"' << text << "\" read as " << ours << ", not " << theirs;
    }
}

// Without a format or precision, to_chars writes the shortest text that reads back to the same
// value. For a double that is at most 24 characters, so 64 are plenty.
template <typename T> std::string standardText(T value) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

template <typename T> std::string fallbackText(T value) {
    char buffer[64];
    const auto r = charconv_fallback::toChars(buffer, buffer + sizeof buffer, value);
    // On failure the returned pointer is the buffer's end, and the string built below would
    // contain unwritten characters.
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buffer, r.ptr);
}

TEST(FloatCharsTest, ParsesAsTheStandardLibraryDoesIncludingItsRefusals) {
    // Besides malformed text, the list sits on rounding and range edges. 3.4028235e38 is the
    // largest float, and 3.4028236e38 already overflows it. 1e-45 rounds up to the smallest
    // denormal float, while 7e-46 lies just under half of it. The two 2.47e-324 entries fall on
    // either side of half the smallest double.
    const char* cases[] = {"0",
                           "-0",
                           "1",
                           "12.3",
                           "00012",
                           ".5",
                           "5.",
                           "-.5e-2x",
                           "1.5E3",
                           "1e",
                           "1e+",
                           "1e-x",
                           "12abc",
                           "123456789012345678901234567890",
                           "0.000000000000000000000000000000000000000000000000000001",
                           "0e999999",
                           "3.4028235e38",
                           "3.4028236e38",
                           "1e40",
                           "-1e40",
                           "1e-40",
                           "1e-45",
                           "7e-46",
                           "1e-50",
                           "1e309",
                           "1e-310",
                           "4.9e-324",
                           "2.4703282292062327e-324",
                           "2.4703282292062328e-324",
                           "1e-400",
                           "1e99999999999999999999",
                           "inf",
                           "-Infinity",
                           "INFINITYx",
                           "infinit",
                           "nan",
                           "-NaN",
                           "nan(abc_1)",
                           "nan(",
                           "nan(a b)",
                           "",
                           "-",
                           "+1",
                           " 1",
                           ".",
                           "-.",
                           "e5",
                           "0x10",
                           "x",
                           "--1",
                           "1..2"};
    for (const char* text : cases) {
        // The same text can end differently by type: 1e40 is out of range for float but ordinary
        // for double.
        expectSameParse<float>(text);
        expectSameParse<double>(text);
    }
}

TEST(FloatCharsTest, ShortestTextMatchesTheStandardLibraryAndReadsBack) {
    std::vector<float> floats = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 12.3f,
                                 100.0f,
                                 1e15f,
                                 1e16f,
                                 1e20f,
                                 1e-7f,
                                 0.0001f,
                                 0.001f,
                                 123456789.0f,
                                 16777216.0f,
                                 0.3f,
                                 2.0f / 3.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    // From the smallest denormal float, 2^-149, to the largest finite power of two, 2^127.
    for (int e = -149; e <= 127; ++e) {
        // Below a normal power of two, floats are generally packed twice as densely as above it:
        // next to 1.0 the gaps are 2^-24 and 2^-23. A shortest-digits search that assumes equal
        // gaps would fail here.
        floats.push_back(std::ldexp(1.0f, e)); // lopsided rounding intervals
    }
    // One generator feeds both the float and the double loop, so changing the first count also
    // changes which doubles are tried.
    std::mt19937 random(12345);
    for (int i = 0; i < 40000; ++i) {
        const std::uint32_t u = random();
        float f;
        // Random bits rather than random values spread the samples over all exponents, and can
        // also give denormals, infinities and NaNs.
        std::memcpy(&f, &u, sizeof f);
        floats.push_back(f);
    }
    for (float f : floats) {
        const std::string text = fallbackText(f);
        ASSERT_EQ(text, standardText(f)) << "bits " << bits(f);
        float back = 0.0f;
        charconv_fallback::fromChars(text.data(), text.data() + text.size(), back);
        // The text of a NaN does not carry all its bits, so only its spelling is compared, above.
        if (!std::isnan(f)) {
            ASSERT_EQ(bits(back), bits(f)) << text;
        }
    }

    std::vector<double> doubles = {0.0,
                                   1e21,
                                   1e22,
                                   123456.789,
                                   0.1,
                                   1e100,
                                   5e-324,
                                   std::numeric_limits<double>::max(),
                                   -std::numeric_limits<double>::min()};
    // Starts at the smallest denormal double; steps of 7 keep the run short, giving 300 powers and
    // ending at 2^1019.
    for (int e = -1074; e <= 1023; e += 7) {
        doubles.push_back(std::ldexp(1.0, e));
    }
    for (int i = 0; i < 20000; ++i) {
        // The generator yields 32 bits a call, so two draws are joined to fill a double.
        const std::uint64_t u = (std::uint64_t(random()) << 32) | random();
        double d;
        std::memcpy(&d, &u, sizeof d);
        doubles.push_back(d);
    }
    for (double d : doubles) {
        ASSERT_EQ(fallbackText(d), standardText(d)) << "bits " << bits(d);
    }
}

TEST(FloatCharsTest, PrecisionFormsAndShortBuffersMatchTheStandardLibrary) {
    // Several values are not stored exactly, and rounding must follow the stored value: 2.675 is
    // slightly below its decimal form and gives 2.67 with two decimals. 1234.5 and -1.25 are exact
    // ties at zero and one decimals. 9.999 carries into a new digit, giving 10.00.
    const double values[] = {0.0,
                             -0.0,
                             0.005,
                             0.015,
                             2.675,
                             9.999,
                             9.995,
                             99.95,
                             1234.5,
                             -1.25,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        for (auto format :
             {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general}) {
            // Precision counts decimals in the fixed and scientific forms but significant digits
            // in the general form, where 0 is taken as 1.
            for (int precision : {0, 1, 2, 6, 17}) {
                // The longest text is 1e300 in fixed form with 17 decimals: 301 digits, a point
                // and 17 more, 319 characters.
                char ours[512], theirs[512];
                const auto a = charconv_fallback::toChars(ours, ours + sizeof ours, v, format, precision);
                const auto b = std::to_chars(theirs, theirs + sizeof theirs, v, format, precision);
                ASSERT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr))
                    << v << " precision " << precision;
            }
        }
    }

    // Too small a buffer: value_too_large and the end pointer, as the standard says.
    char small[3];
    // "123.5" and, below, "10.25" each need 5 characters where 3 are available, covering the
    // shortest form and the one with a precision.
    const auto shortest = charconv_fallback::toChars(small, small + sizeof small, 123.5f);
    EXPECT_EQ(shortest.ec, std::errc::value_too_large);
    EXPECT_EQ(shortest.ptr, small + sizeof small);
    const auto fixed =
        charconv_fallback::toChars(small, small + sizeof small, 10.25, std::chars_format::fixed, 2);
    EXPECT_EQ(fixed.ec, std::errc::value_too_large);
    EXPECT_EQ(fixed.ptr, small + sizeof small);
}

} // namespace
} // namespace engine
