/*
 * Splits text with color, size and b tags into runs, each with the style in force at its place.
 * parse scans the source once, passes what stands between angle brackets to readTag, and keeps
 * open colours and sizes on stacks and open bolds as a count, so closing a tag brings back the
 * outer value. The three kinds are tracked apart and need not close in nesting order. Anything
 * that is not a valid tag stays in the text as typed. Runs are views into the source, which must
 * outlive them, while stripTags returns a copy.
 */
#include "Engine/Text/RichText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Sizes past this are clamped: a stray huge value must not blow up the text layout.
constexpr float kMaxSize = 1000.0f;

struct NamedColour {
    std::string_view name;
    std::uint32_t rgb;
};

// The usual web colour names.
constexpr std::array<NamedColour, 24> kNamedColours{{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"gray", 0x808080},
    {"green", 0x008000},   {"grey", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"pink", 0xffc0cb},     {"purple", 0x800080},    {"red", 0xff0000},
    {"silver", 0xc0c0c0},  {"teal", 0x008080},     {"white", 0xffffff},     {"yellow", 0xffff00},
}};

// Changes ASCII letters only and ignores the locale, so the bytes of multi-byte UTF-8 characters
// pass through untouched.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which callers must test before using
// the value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = lower(c);
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Removes one matching pair only. The size test keeps a lone quote from counting as both the
// opening and the closing one.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// Takes red from the high byte and makes the colour opaque: 0xffa500 becomes 1.0, 165/255 (about
// 0.647), 0.0 and alpha 1.0.
glm::vec4 fromRgb(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// A positive decimal number "12" or "12.5"; nothing for anything else.
std::optional<float> parseSize(std::string_view v) {
    v = unquote(v);
    if (v.empty() || v.size() > 16) {
        return std::nullopt;
    }
    double value = 0.0;
    double scale = 0.0; // > 0 once past the decimal point
    bool digits = false;
    for (char c : v) {
        // A second point finds scale above zero, matches neither branch and ends in the refusal
        // below, as do signs, spaces and exponents.
        if (c == '.' && scale == 0.0) {
            scale = 1.0;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (scale > 0.0) {
                // For "12.5" value is 12 and scale 1.0 at the point; the 5 lowers scale to 0.1 and
                // adds 0.5. Shrinking scale first gives the first decimal its tenths.
                scale *= 0.1;
                value += (c - '0') * scale;
            } else {
                value = value * 10.0 + (c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    // digits refuses a lone ".", which would otherwise pass the loop; the second test refuses "0"
    // and "0.0".
    if (!digits || value <= 0.0) {
        return std::nullopt;
    }
    return std::min(static_cast<float>(value), kMaxSize);
}

enum class TagKind { Colour, Size, Bold };

// colour and size mean something only in an opening tag of the matching kind; a closing tag leaves
// them at their defaults.
struct Tag {
    TagKind kind;
    bool closing = false;
    glm::vec4 colour{1.0f};
    float size = 0.0f;
};

// Reads the text between '<' and '>'; nothing when it is not a tag of the subset.
std::optional<Tag> readTag(std::string_view body) {
    const bool closing = !body.empty() && body.front() == '/';
    if (closing) {
        body.remove_prefix(1);
    }
    // Without '=' the position is npos and name becomes the whole body. Nothing is trimmed, so a
    // space inside the brackets makes the name unknown and the tag plain text.
    const std::size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    if (closing) {
        // A closing tag takes no value, so "/color=red" is not a tag.
        if (eq != std::string_view::npos) {
            return std::nullopt;
        }
        if (equalsIgnoreCase(name, "color")) {
            return Tag{TagKind::Colour, true};
        }
        if (equalsIgnoreCase(name, "size")) {
            return Tag{TagKind::Size, true};
        }
        if (equalsIgnoreCase(name, "b")) {
            return Tag{TagKind::Bold, true};
        }
        return std::nullopt;
    }
    if (eq == std::string_view::npos) {
        if (equalsIgnoreCase(name, "b")) {
            return Tag{TagKind::Bold};
        }
        return std::nullopt;
    }
    const std::string_view value = body.substr(eq + 1);
    if (equalsIgnoreCase(name, "color")) {
        if (auto c = RichText::parseColour(value)) {
            Tag t{TagKind::Colour};
            t.colour = *c;
            return t;
        }
    } else if (equalsIgnoreCase(name, "size")) {
        if (auto s = parseSize(value)) {
            Tag t{TagKind::Size};
            t.size = *s;
            return t;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<glm::vec4> RichText::parseColour(std::string_view value) {
    value = unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Allowing only 6 or 8 digits also keeps the length even, so the loop can read digits in
        // pairs without running past the end.
        if (hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        // Alpha starts at 1 and is replaced only by a fourth pair: "#ff000080" gives red with
        // alpha 128/255, about 0.5.
        std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = hexDigit(hex[i]);
            const int lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
    }
    for (const NamedColour& named : kNamedColours) {
        if (equalsIgnoreCase(value, named.name)) {
            return fromRgb(named.rgb);
        }
    }
    return std::nullopt;
}

// Clears out first, so a caller can pass the same vector again and reuse its memory.
void RichText::parse(std::string_view source, std::vector<RichTextRun>& out) {
    out.clear();
    std::vector<glm::vec4> colours;
    std::vector<float> sizes;
    int bold = 0;

    auto flush = [&](std::size_t from, std::size_t to) {
        if (to <= from) {
            return;
        }
        RichTextRun run;
        run.text = source.substr(from, to - from);
        // With no open tag of a kind, the run keeps its own default for it.
        if (!colours.empty()) {
            run.colour = colours.back();
        }
        if (!sizes.empty()) {
            run.size = sizes.back();
        }
        run.bold = bold > 0;
        if (!out.empty()) {
            RichTextRun& last = out.back();
            const bool touching = last.text.data() + last.text.size() == run.text.data();
            if (touching && last.colour == run.colour && last.size == run.size && last.bold == run.bold) {
                last.text = std::string_view(last.text.data(), last.text.size() + run.text.size());
                return;
            }
        }
        out.push_back(run);
    };

    // Start of the text not yet put into a run. A '<' that turns out to be literal leaves it
    // alone, so that character goes out with the text around it.
    std::size_t literalStart = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '<') {
            continue;
        }
        // A tag ends at the next '>'; a '<' before it makes this one a literal character.
        const std::size_t end = source.find_first_of("<>", i + 1);
        if (end == std::string_view::npos || source[end] == '<') {
            continue;
        }
        const std::optional<Tag> tag = readTag(source.substr(i + 1, end - i - 1));
        if (!tag) {
            continue;
        }
        if (tag->closing) {
            // A closing tag with nothing open stays visible as text, and the test also keeps
            // pop_back from running on an empty stack.
            const bool open = (tag->kind == TagKind::Colour && !colours.empty()) ||
                              (tag->kind == TagKind::Size && !sizes.empty()) ||
                              (tag->kind == TagKind::Bold && bold > 0);
            if (!open) {
                continue;
            }
        }
        // Must run before the stacks change, since the text before the tag still has the old
        // style.
        flush(literalStart, i);
        switch (tag->kind) {
        case TagKind::Colour:
            tag->closing ? colours.pop_back() : colours.push_back(tag->colour);
            break;
        case TagKind::Size:
            tag->closing ? sizes.pop_back() : sizes.push_back(tag->size);
            break;
        case TagKind::Bold:
            bold += tag->closing ? -1 : 1;
            break;
        }
        // In "a<b>c</b>" the first tag spans 1 to 3, so "a" goes out and the next text starts at
        // 4. The second spans 5 to 8, "c" goes out bold, and the final flush from 9 to 9 adds
        // nothing.
        literalStart = end + 1;
        i = end;
    }
    flush(literalStart, source.size());
}

std::vector<RichTextRun> RichText::parse(std::string_view source) {
    std::vector<RichTextRun> runs;
    parse(source, runs);
    return runs;
}

// Using parse keeps its idea of a tag the same as for display: "5 < 6 <b>x</b>" gives "5 < 6 x".
// The result is never longer than the source, so one reservation is enough.
std::string RichText::stripTags(std::string_view source) {
    std::vector<RichTextRun> runs;
    parse(source, runs);
    std::string plain;
    plain.reserve(source.size());
    for (const RichTextRun& run : runs) {
        plain.append(run.text);
    }
    return plain;
}

} // namespace engine
