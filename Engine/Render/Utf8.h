#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `pos` and advances past it. Malformed input (stray continuation
// bytes, truncated or overlong sequences, surrogates, values past U+10FFFF) yields U+FFFD and
// advances by one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

} // namespace engine
