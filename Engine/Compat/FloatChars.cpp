/*
 * Reads and writes floating-point text with the result types of std::from_chars and std::to_chars,
 * on top of strtof, strtod and snprintf. parse() finds the end of the number itself and passes on
 * only the matched text. format() searches for the shortest digits that read back as the same
 * value, then writes them in fixed or scientific notation, whichever is shorter. The overload with
 * a precision leaves the digits to snprintf. Output goes through copyOut(), which adds no
 * terminator.
 */
#include "Engine/Compat/FloatChars.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace engine::charconv_fallback {

namespace {

// Plain ASCII comparison: unlike the C library's isdigit it does not depend on the sign of char.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when [p, last) starts with `word`, in any case.
bool startsWithWord(const char* p, const char* last, const char* word) {
    const std::size_t n = std::strlen(word);
    // Checked first, so the loop cannot read past `last`.
    if (static_cast<std::size_t>(last - p) < n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Only the text is lowered, so `word` must be given in lower case.
        if (lower(p[i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// `text` must be null-terminated. Floats go through strtof, since reading a double and narrowing
// it would round twice.
template <typename T> T parseDecimal(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// `value` is written only on success. A leading '+' or space is not accepted, though strtod would
// take it, and hexadecimal is not read: "0x10" gives 0 and stops at the 'x'.
template <typename T> std::from_chars_result parse(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) {
        ++p;
    }
    if (startsWithWord(p, last, "inf")) {
        // The longer word is tested first; "infinit" therefore matches just "inf" and leaves the
        // rest unread.
        p += startsWithWord(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // The bracketed part belongs to the number only if it is closed. For "nan(1" the result
        // points at the '('.
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || *q == '_' || (lower(*q) >= 'a' && lower(*q) <= 'z'))) {
                ++q;
            }
            if (q != last && *q == ')') {
                p = q + 1;
            }
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return {p, std::errc()};
    }

    // digits [. digits] [e [+-] digits], at least one mantissa digit.
    bool nonZeroDigit = false;
    // Counts the digits on both sides of the point, so "5." and ".5" are numbers while "." and "-"
    // are not.
    int digits = 0;
    while (p != last && isDigit(*p)) {
        nonZeroDigit = nonZeroDigit || *p != '0';
        ++p;
        ++digits;
    }
    if (p != last && *p == '.') {
        ++p;
        while (p != last && isDigit(*p)) {
            nonZeroDigit = nonZeroDigit || *p != '0';
            ++p;
            ++digits;
        }
    }
    if (digits == 0) {
        return {first, std::errc::invalid_argument};
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        // Looks ahead with q and moves p only when a digit follows, so "1e+" reads as 1 and leaves
        // "e+" unread.
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) {
                ++q;
            }
            p = q;
        }
    }

    // strtod wants a terminated string: the matched text alone, so nothing after it is read.
    const std::size_t length = static_cast<std::size_t>(p - first);
    std::array<char, 64> small{};
    std::string large;
    char* text = small.data();
    // The terminator needs a place too: 63 characters still fit the array, 64 go to the string.
    if (length >= small.size()) {
        large.assign(first, length);
        text = large.data();
    } else {
        std::memcpy(text, first, length);
        text[length] = '\0';
    }
    const T parsed = parseDecimal<T>(text);
    // An infinite result means overflow. Zero is an underflow only if the mantissa had a non-zero
    // digit: "1e-999" is out of range, "0e5" is a plain zero. The returned pointer is past the
    // number either way.
    if (std::isinf(parsed) || (parsed == T(0) && nonZeroDigit)) {
        return {p, std::errc::result_out_of_range};
    }
    value = parsed;
    return {p, std::errc()};
}

// The shortest decimal significand (digits without the point, no trailing zeros) and the decimal
// exponent of its first digit that read back as exactly `value` (finite, not zero, positive).
template <typename T> struct Shortest {
    std::array<char, 24> digits{};
    int count = 0;
    int exponent = 0;
};

template <typename T> bool readsBack(const char* text, T value) {
    return parseDecimal<T>(text) == value;
}

// Splits printf's "d.ddde±x" into digits and exponent.
template <typename T> void split(const char* text, Shortest<T>& out) {
    out.count = 0;
    const char* p = text;
    // "1.50e+02" gives the digits 150 and exponent 2; the loop below then cuts the zero, leaving
    // 15.
    for (; *p != 'e'; ++p) {
        if (isDigit(*p)) {
            out.digits[static_cast<std::size_t>(out.count++)] = *p;
        }
    }
    out.exponent = std::atoi(p + 1);
    // Stops at one digit, so the significand is never empty.
    while (out.count > 1 && out.digits[static_cast<std::size_t>(out.count - 1)] == '0') {
        --out.count;
    }
}

// Writes digits and exponent back as "d.ddde±x" for reading.
template <typename T> void join(const Shortest<T>& s, char* text, std::size_t size) {
    std::size_t n = 0;
    text[n++] = s.digits[0];
    if (s.count > 1) {
        text[n++] = '.';
        for (int i = 1; i < s.count; ++i) {
            text[n++] = s.digits[static_cast<std::size_t>(i)];
        }
    }
    std::snprintf(text + n, size - n, "e%d", s.exponent);
}

// The neighbour one unit up or down in the last of `count` digits.
template <typename T> Shortest<T> step(const Shortest<T>& s, int count, int direction) {
    // split() has cut trailing zeros, so they are put back up to `count` digits first: 12 with
    // count 3 becomes 120, and its neighbours are 121 and 119.
    Shortest<T> r = s;
    for (int i = s.count; i < count; ++i) {
        r.digits[static_cast<std::size_t>(i)] = '0';
    }
    r.count = count;
    int i = count - 1;
    if (direction > 0) {
        // Carries over nines: 199 becomes 200.
        while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') {
            r.digits[static_cast<std::size_t>(i--)] = '0';
        }
        // All digits were nines: 999 becomes 100 with the exponent one higher.
        if (i < 0) {
            r.digits[0] = '1';
            for (int k = 1; k < count; ++k) {
                r.digits[static_cast<std::size_t>(k)] = '0';
            }
            ++r.exponent;
        } else {
            ++r.digits[static_cast<std::size_t>(i)];
        }
    } else {
        // Borrows over zeros: 200 becomes 199.
        while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '0') {
            r.digits[static_cast<std::size_t>(i--)] = '9';
        }
        if (i < 0) {
            return s; // no smaller number of this length
        }
        --r.digits[static_cast<std::size_t>(i)];
        if (r.digits[0] == '0') {
            // 1000 - 1 = 0999: one digit fewer and one decade lower.
            for (int k = 0; k + 1 < count; ++k) {
                r.digits[static_cast<std::size_t>(k)] = r.digits[static_cast<std::size_t>(k + 1)];
            }
            // The place freed by the shift takes a 9, so 1.00 steps down to 9.99e-1, the next
            // smaller number with three digits.
            r.digits[static_cast<std::size_t>(count - 1)] = '9';
            --r.exponent;
        }
    }
    while (r.count > 1 && r.digits[static_cast<std::size_t>(r.count - 1)] == '0') {
        --r.count;
    }
    return r;
}

// Tries one digit, then two, and so on, and returns the first candidate that reads back exactly.
// `value` must be finite and positive. The limit is 9 digits for float and 17 for double.
template <typename T> Shortest<T> shortest(T value) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char text[48];
    Shortest<T> s;
    for (int count = 1; count <= kMaxDigits; ++count) {
        // %e prints one digit before the point, so a precision of count - 1 gives `count`
        // significant digits. Widening a float to double is exact and changes nothing.
        std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
        split(text, s);
        if (readsBack(text, value)) {
            return s;
        }
        // The nearest decimal of this length misses, but where the value's rounding interval is
        // lopsided (a power of two) a neighbour one unit away may still read back.
        for (int direction : {1, -1}) {
            const Shortest<T> n = step(s, count, direction);
            join(n, text, sizeof text);
            if (n.count <= count && readsBack(text, value)) {
                return n;
            }
        }
    }
    return s; // max_digits10 digits always read back
}

// Expects n >= 0; zero has length 1.
int decimalLength(int n) {
    int length = 1;
    while (n >= 10) {
        n /= 10;
        ++length;
    }
    return length;
}

std::to_chars_result copyOut(char* first, char* last, const char* text, std::size_t length) {
    // The room is checked before anything is copied, so a range that is too short is left
    // untouched.
    if (static_cast<std::size_t>(last - first) < length) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
}

template <typename T> std::to_chars_result format(char* first, char* last, T value) {
    // Large enough for the longest integer written below: the largest double has 309 digits, plus
    // sign and terminator.
    char text[400];
    std::size_t n = 0;
    // signbit rather than a comparison with zero, so that -0.0 comes out as "-0" and a negative
    // NaN as "-nan".
    if (std::signbit(value)) {
        text[n++] = '-';
    }
    if (std::isnan(value)) {
        std::memcpy(text + n, "nan", 3);
        return copyOut(first, last, text, n + 3);
    }
    if (std::isinf(value)) {
        std::memcpy(text + n, "inf", 3);
        return copyOut(first, last, text, n + 3);
    }
    // Handled apart because shortest() needs a non-zero value.
    if (value == T(0)) {
        text[n++] = '0';
        return copyOut(first, last, text, n);
    }
    const T magnitude = std::fabs(value);
    const Shortest<T> s = shortest(magnitude);
    const int digits = s.count;
    const int e = s.exponent;
    // Digits, a point if there is more than one digit, 'e' with its sign, and at least two
    // exponent digits. The minus sign is left out here and in fixedLength, as both would carry it.
    const int scientificLength = digits + (digits > 1 ? 1 : 0) + 2 + std::max(2, decimalLength(std::abs(e)));
    // Three cases by the place of the point: 1500 (e = 3, two digits) takes 4 characters, 1.5 (e =
    // 0) takes 3, and 0.015 (e = -2) takes 2 + 1 + 2 = 5.
    const int fixedLength = e >= digits - 1 ? e + 1 : e >= 0 ? digits + 1 : digits + 1 - e;
    // A tie goes to fixed notation: 10000 and 1e+04 both take 5 characters, so "10000" is written,
    // while 100000 becomes "1e+05".
    if (fixedLength <= scientificLength) {
        if (e >= digits - 1) {
            // An integer: its exact digits (as long as the shortest ones would be, and nearer).
            const int written =
                std::snprintf(text + n, sizeof text - n, "%.0f", static_cast<double>(magnitude));
            return copyOut(first, last, text, n + static_cast<std::size_t>(written));
        }
        if (e >= 0) {
            for (int i = 0; i < digits; ++i) {
                // The point goes in after e + 1 digits: 12.5 has e = 1, so it stands before the
                // digit at index 2.
                if (i == e + 1) {
                    text[n++] = '.';
                }
                text[n++] = s.digits[static_cast<std::size_t>(i)];
            }
        } else {
            text[n++] = '0';
            text[n++] = '.';
            // The leading "0." is followed by -e - 1 zeros: one for 0.015, where e is -2.
            for (int i = 0; i < -e - 1; ++i) {
                text[n++] = '0';
            }
            for (int i = 0; i < digits; ++i) {
                text[n++] = s.digits[static_cast<std::size_t>(i)];
            }
        }
        return copyOut(first, last, text, n);
    }
    text[n++] = s.digits[0];
    if (digits > 1) {
        text[n++] = '.';
        for (int i = 1; i < digits; ++i) {
            text[n++] = s.digits[static_cast<std::size_t>(i)];
        }
    }
    // %02d pads the exponent to two digits, matching the minimum counted in scientificLength.
    const int written = std::snprintf(text + n, sizeof text - n, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
    return copyOut(first, last, text, n + static_cast<std::size_t>(written));
}

} // namespace

std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return parse(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return parse(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value) {
    return format(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, double value) {
    return format(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, double value, std::chars_format fmt, int precision) {
    // Any format other than fixed or scientific is printed with %g.
    const char conversion = fmt == std::chars_format::fixed        ? 'f'
                            : fmt == std::chars_format::scientific ? 'e'
                                                                   : 'g';
    const char spec[] = {'%', '.', '*', conversion, '\0'};
    char text[128];
    const int needed = std::snprintf(text, sizeof text, spec, precision, value);
    if (needed < 0) {
        return {last, std::errc::value_too_large};
    }
    // snprintf returns the full length without the terminator, even if it had to cut the text, so
    // only a smaller value means that all of it is in the buffer.
    if (static_cast<std::size_t>(needed) < sizeof text) {
        return copyOut(first, last, text, static_cast<std::size_t>(needed));
    }
    // %f of a large double or a large precision: longer than the stack buffer.
    std::string longer(static_cast<std::size_t>(needed) + 1, '\0');
    // The string has one more character for the terminator, which is not copied out.
    std::snprintf(longer.data(), longer.size(), spec, precision, value);
    return copyOut(first, last, longer.data(), static_cast<std::size_t>(needed));
}

} // namespace engine::charconv_fallback
