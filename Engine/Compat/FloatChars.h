#pragma once

#include <charconv>
#include <type_traits>

namespace engine {

// std::from_chars and std::to_chars for every arithmetic type. Integers always go to the standard
// library; floating-point numbers too where it has them (libstdc++), else to the fallback below,
// which gives the same results (libc++ 14, as in Debian's Emscripten, has no floating-point
// charconv).
namespace charconv_fallback {

// General format: an optional '-', then digits with an optional '.' and exponent, or inf,
// infinity, nan, nan(chars) in any case. No leading blanks, '+' or "0x". A value that overflows, or
// that is not zero and rounds to zero, is result_out_of_range and leaves `value` as it was.
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The shortest text that reads back as the same value, in fixed or scientific notation,
// whichever is shorter (fixed on a tie).
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value);
// With a precision: as printf's %f, %e or %g would write it.
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision);

} // namespace charconv_fallback

template <typename T> std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T>) {
#if defined(__cpp_lib_to_chars)
        return std::from_chars(first, last, value);
#else
        return charconv_fallback::fromChars(first, last, value);
#endif
    } else {
        return std::from_chars(first, last, value);
    }
}

template <typename T> std::to_chars_result toChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T>) {
#if defined(__cpp_lib_to_chars)
        return std::to_chars(first, last, value);
#else
        return charconv_fallback::toChars(first, last, value);
#endif
    } else {
        return std::to_chars(first, last, value);
    }
}

inline std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format,
                                    int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, format, precision);
#else
    return charconv_fallback::toChars(first, last, value, format, precision);
#endif
}

} // namespace engine
