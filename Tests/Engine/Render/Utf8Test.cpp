/*
 * Decodes short byte strings to the end and compares the code points with a table of expected
 * results. Malformed input yields one replacement character for each rejected byte, so a truncated
 * E2 80 gives two.
 */
#include "Engine/Render/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Each decodeUtf8 call must move pos forward, on malformed bytes too, or this loop would not end.
std::vector<char32_t> decodeAll(std::string_view text) {
    std::vector<char32_t> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(decodeUtf8(text, pos));
    }
    return out;
}

TEST(Utf8Test, DecodesWellFormedAndReplacesMalformedInput) {
    constexpr char32_t R = kReplacementCharacter;
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<char32_t> expected;
    };
    // The "\x80" literal is split before "A" because a hex escape takes in every hex digit that
    // follows.
    const Case cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\x84", {0xC4}},
        {"three bytes", "\xE2\x80\x94", {0x2014}},
        {"four bytes", "\xF0\x9F\x9A\x97", {0x1F697}},
        {"stray continuation",
         "\x80"
         "A",
         {R, 'A'}},
        {"truncated at end", "A\xE2\x80", {'A', R, R}},
        {"bad continuation", "\xC3(", {R, '('}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead",
         "\xFF"
         "x",
         {R, 'x'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeAll(c.bytes), c.expected) << c.name;
    }
}

} // namespace
} // namespace engine
