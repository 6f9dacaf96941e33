/*
 * Turns UTF-8 bytes into code points one call at a time: the lead byte sets the length, each
 * continuation byte adds six bits, and the value is range-checked before pos skips the whole
 * sequence.
 */
#include "Engine/Render/Utf8.h"

namespace engine {

// pos must be below text.size(): the lead byte is read before any length check.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    if (pos + std::size_t(length) > text.size()) {
        ++pos;
        return kReplacementCharacter;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char c = byte(pos + std::size_t(i));
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacementCharacter;
        }
        // E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // C0 AF gives 0x2F, below the two-byte minimum of 0x80, so it counts as overlong.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += std::size_t(length);
    return cp;
}

} // namespace engine
