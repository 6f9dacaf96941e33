#pragma once

#include "Engine/Render/UiTypes.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class Font;

enum class HorizontalAlign : std::uint8_t { Left, Centre, Right };
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };

// A stretch of text with one look. Rich text markup is parsed by the caller into runs; the
// text is only read during the call it is passed to.
struct TextRun {
    std::string_view text;
    glm::vec4 colour{1.0f};
    float size = 16.0f; // pixels per em
    bool bold = false;
};

struct TextOptions {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    bool wrap = false;        // break lines between words to fit the rect's width
    float lineSpacing = 1.0f; // multiplies each line's height
};

// One glyph quad on screen, in framebuffer pixels.
struct PlacedGlyph {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 atlasMin{0.0f}, atlasMax{0.0f}; // atlas pixels
    glm::vec4 colour{1.0f};
};

// Lays runs out in lines inside a rect: explicit '\n' breaks, optional word wrap, per-line
// horizontal alignment and block vertical alignment. Keeps its buffers between calls.
class TextLayout {
public:
    struct Line {
        std::size_t firstGlyph = 0;
        std::size_t glyphCount = 0;
        float width = 0.0f; // pen extent without trailing spaces
        float ascent = 0.0f;
        float descent = 0.0f; // > 0, below the baseline
        float gap = 0.0f;
        float top = 0.0f; // relative to the block's top
        float height() const { return ascent + descent + gap; }
    };

    void layout(const Font& font, std::span<const TextRun> runs, const UiRect& rect,
                const TextOptions& options);

    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    const std::vector<Line>& lines() const { return lines_; }
    // Widest line and summed line heights.
    glm::vec2 size() const { return size_; }
    // Where the block sits after alignment (its size at the aligned origin).
    UiRect blockRect() const { return block_; }

private:
    std::vector<PlacedGlyph> glyphs_;
    std::vector<Line> lines_;
    glm::vec2 size_{0.0f};
    UiRect block_;
};

} // namespace engine
