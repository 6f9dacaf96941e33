#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A stretch of text with one look. Unset colour and size mean "the label's own".
// `text` views the string that was parsed: keep that string alive and unchanged while the
// runs are used.
struct RichTextRun {
    std::string_view text;
    std::optional<glm::vec4> colour;
    std::optional<float> size;
    bool bold = false;

    bool operator==(const RichTextRun&) const = default;
};

// The rich-text markup of UI labels:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=name> ... </color>
//   <size=N> ... </size>   (N > 0, pixels; decimals allowed)
//   <b> ... </b>
// Tag names, colour names and hex digits ignore case; a value may be in double quotes.
// Each kind of tag keeps its own stack, so the innermost open colour or size wins and a
// closing tag ends the latest open tag of its kind even when kinds are crossed. Tags left
// open run to the end. Anything else in angle brackets - unknown tags, malformed values, a
// closing tag with nothing open of its kind, a lone '<' - is kept as literal text.
// Tags are ASCII, so UTF-8 text passes through byte for byte.
class RichText {
public:
    // Replaces `out` with the runs of `source` (no empty runs; neighbouring stretches with
    // the same look are joined when they touch in the source).
    static void parse(std::string_view source, std::vector<RichTextRun>& out);
    static std::vector<RichTextRun> parse(std::string_view source);

    // The text without its recognised tags: exactly the runs' texts joined.
    static std::string stripTags(std::string_view source);

    // "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, yellow, white, black,
    // orange, cyan/aqua, magenta/fuchsia, grey/gray, lime, brown, purple, ...); nothing when
    // the value is none of those. Channels are 0..1.
    static std::optional<glm::vec4> parseColour(std::string_view value);
};

} // namespace engine
