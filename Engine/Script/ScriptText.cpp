/*
 * Turns raw text into words, numbers and keys, and turns file text back into something a message
 * can show. Callers cut a line with trim and split, whose results are views into the caller's text
 * and so must not outlive it, then hand single words to the converters. A converter takes the
 * whole word or returns nothing. No mutable state is shared, so the functions can be called in any
 * order.
 */
#include "Engine/Script/ScriptText.h"

#include "Engine/Compat/FloatChars.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine::script_text {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // tolower is undefined for negative values, which a plain char above 0x7F can be; hence the
    // casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The length of the valid UTF-8 sequence of a printable character at the start of `s`, or 0.
size_t printableUtf8Length(std::string_view s) {
    // Reads the first byte unchecked, so `s` must not be empty.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t code = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 only codes past
    // 0x10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (s.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Indexed by length, this rejects overlong forms: E0 80 80 decodes to 0, below the 0x800 that
    // three bytes require. The surrogate range is refused too.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    // C1 control characters print nothing sensible either.
    return valid && code >= 0xA0 ? length : 0;
}

} // namespace

const char* const kKeyNames =
    "A..Z, Digit0..Digit9, Left, Right, Up, Down, Space, Enter, Escape, Backspace, Tab, "
    "Home, End, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, "
    "F1..F12";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string_view> split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
            ++i;
        }
        const size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
            ++i;
        }
        // Trailing blanks leave an empty word here, which is dropped.
        if (i > start) {
            out.push_back(s.substr(start, i - start));
        }
    }
    return out;
}

std::optional<double> number(std::string_view token) {
    double v = 0.0;
    const auto [end, ec] = fromChars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<int> integer(std::string_view token) {
    int v = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    // "12x" parses as 12 without an error, so only the end position reveals the leftover text.
    if (ec != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return v;
}

std::optional<Key> keyByName(std::string_view name) {
    // Starts past Key::Unknown, so that value is never returned as a match.
    for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count); ++k) {
        if (equalsIgnoreCase(name, keyName(static_cast<Key>(k)))) {
            return static_cast<Key>(k);
        }
    }
    return std::nullopt;
}

std::string escaped(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // A backslash passes through unchanged, so the result is for reading and cannot be
        // reliably decoded.
        if (c >= 0x20 && c < 0x7F) {
            out += s[i++];
        } else if (const size_t n = c >= 0x80 ? printableUtf8Length(s.substr(i)) : 0; n > 0) {
            out.append(s.substr(i, n));
            i += n;
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
            // Advances a single byte, so a valid character after a broken lead survives: E2 41
            // becomes "\xe2A".
            ++i;
        }
    }
    return out;
}

std::string inQuotes(std::string_view s) {
    return "'" + escaped(s) + "'";
}

std::optional<float> toFloat(double v) {
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(v);
}

std::optional<float> floatNumber(std::string_view token) {
    // Parsed straight into a float, because going through double would round twice and could land
    // on a neighbouring value.
    float v = 0.0f;
    const auto [end, ec] = fromChars(token.data(), token.data() + token.size(), v);
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

} // namespace engine::script_text
