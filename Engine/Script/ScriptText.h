#pragma once

#include "Engine/Platform/Keys.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::script_text {

// The small text pieces input scripts and recordings share.

// Without blanks, tabs and carriage returns at either end.
std::string_view trim(std::string_view s);
// Words separated by blanks or tabs.
std::vector<std::string_view> split(std::string_view s);
// A whole token as a finite number, or nothing.
std::optional<double> number(std::string_view token);
std::optional<float> floatNumber(std::string_view token); // exactly as the float was written
std::optional<int> integer(std::string_view token);
// A number as the float the engine keeps; beyond the float range the cast would give infinity.
std::optional<float> toFloat(double v);
// A key by the name keyName() gives it, in any case.
std::optional<Key> keyByName(std::string_view name);
// The key names a message lists.
extern const char* const kKeyNames;

// Text of a file quoted in a message: printable ASCII and well-formed UTF-8 as they are, every
// other byte (NUL, controls, broken sequences) as \xHH, so a message stays one readable line.
std::string escaped(std::string_view s);
std::string inQuotes(std::string_view s);

// Each line of a text with its number, the line ending (LF, CRLF or a lone CR) removed.
template <class F> void forEachLine(std::string_view text, F&& f) {
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNumber;
        const std::string_view line = text.substr(start, end - start);
        start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        if (!f(lineNumber, line)) {
            return;
        }
    }
}

} // namespace engine::script_text
