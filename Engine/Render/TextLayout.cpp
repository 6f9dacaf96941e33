/*
 * Lays text out in two passes. The first walks the runs with a pen, picks the line breaks and
 * stores each visible glyph's quad relative to the left end and baseline of its own line. The
 * second stacks the finished lines, aligns them and shifts the quads into the rect, so positions
 * are final only when layout returns. Lines own glyphs by index range, which requires glyphs_ to
 * stay in line order.
 */
#include "Engine/Render/TextLayout.h"

#include "Engine/Render/Font.h"
#include "Engine/Render/Utf8.h"

#include <algorithm>

namespace engine {

namespace {
// Share of the free space that goes before the content. A 100 px line centred in a 300 px rect
// starts 200 * 0.5 = 100 px in. When the content is too big the free space is negative, so centred
// text sticks out equally on both sides.
float alignFactor(HorizontalAlign a) {
    return a == HorizontalAlign::Left ? 0.0f : (a == HorizontalAlign::Centre ? 0.5f : 1.0f);
}
float alignFactor(VerticalAlign a) {
    return a == VerticalAlign::Top ? 0.0f : (a == VerticalAlign::Middle ? 0.5f : 1.0f);
}
} // namespace

void TextLayout::layout(const Font& font, std::span<const TextRun> runs, const UiRect& rect,
                        const TextOptions& options) {
    glyphs_.clear();
    lines_.clear();
    // Without a positive width nearly every character would overflow, so wrapping is switched off.
    const bool wrap = options.wrap && rect.width > 0.0f;

    Line line;
    bool lineOpen = false;
    float penX = 0.0f;
    float inkRight = 0.0f; // pen position after the last non-space character
    // The last place a line may break: after a space.
    bool hasBreak = false;
    std::size_t breakGlyph = 0;
    float breakX = 0.0f;
    float breakInk = 0.0f;
    const Glyph* previous = nullptr;
    const TextRun* previousRun = nullptr;

    // Grows the open line to fit the run, so mixed sizes share a baseline set by the tallest. Must
    // be called again after closeLine, which resets the metrics; that also gives blank lines their
    // height.
    const auto takeMetrics = [&](const TextRun& run) {
        const FontMetrics& m = font.metrics(run.bold);
        line.ascent = std::max(line.ascent, m.ascent * run.size);
        line.descent = std::max(line.descent, -m.descent * run.size);
        line.gap = std::max(line.gap, m.lineGap * run.size);
        lineOpen = true;
    };
    // endGlyph may lie before the end of glyphs_: the glyphs after it then belong to the next
    // line. Clearing previous stops kerning across a break.
    const auto closeLine = [&](std::size_t endGlyph, float width) {
        line.glyphCount = endGlyph - line.firstGlyph;
        line.width = width;
        lines_.push_back(line);
        line = Line{};
        line.firstGlyph = endGlyph;
        hasBreak = false;
        previous = nullptr;
    };

    for (const TextRun& run : runs) {
        if (!(run.size > 0.0f)) {
            continue;
        }
        // Runs before the text is read, so a run with empty text still yields one line of its
        // height.
        takeMetrics(run);
        std::size_t pos = 0;
        while (pos < run.text.size()) {
            char32_t c = decodeUtf8(run.text, pos);
            if (c == '\r') {
                continue;
            }
            if (c == '\n') {
                closeLine(glyphs_.size(), inkRight);
                penX = inkRight = 0.0f;
                takeMetrics(run);
                continue;
            }
            if (c == '\t') {
                c = ' ';
            }
            const Glyph& g = font.glyph(c, run.bold);
            // Kerning carries over between runs that differ only in colour, since weight and size
            // are what change the spacing.
            const bool sameLook =
                previous && previousRun && previousRun->bold == run.bold && previousRun->size == run.size;
            float x = penX + (sameLook ? font.kerning(*previous, g, run.bold) * run.size : 0.0f);
            const float advance = g.advance * run.size;
            // Spaces never wrap but hang past the edge. The penX test lets the first character of
            // a line stay even if it is too wide, so each line makes progress.
            if (wrap && c != ' ' && penX > 0.0f && x + advance > rect.width) {
                if (hasBreak) {
                    // Carry the word after the last space over to a new line.
                    const std::size_t carried = breakGlyph;
                    // With a 100 px rect, a break at 50 and ink ending at 45, a 15 px letter at x
                    // = 90 overflows. The line closes 45 wide, the carried glyphs move left by 50
                    // and the letter lands at x = 40.
                    const float shift = breakX;
                    closeLine(carried, breakInk);
                    for (std::size_t i = carried; i < glyphs_.size(); ++i) {
                        glyphs_[i].min.x -= shift;
                        glyphs_[i].max.x -= shift;
                    }
                    penX -= shift;
                    inkRight -= shift;
                    x -= shift;
                } else {
                    // One word wider than the rect: break inside it.
                    closeLine(glyphs_.size(), inkRight);
                    penX = inkRight = x = 0.0f;
                }
                takeMetrics(run);
            }
            if (g.visible) {
                PlacedGlyph placed;
                placed.min = glm::vec2(x, 0.0f) + g.offset * run.size;
                placed.max = placed.min + g.extent * run.size;
                placed.atlasMin = g.atlasMin;
                placed.atlasMax = g.atlasMax;
                placed.colour = run.colour;
                glyphs_.push_back(placed);
            }
            penX = x + advance;
            if (c == ' ') {
                hasBreak = true;
                // The next glyph stored will be the first of the new word. After several spaces in
                // a row breakX passes them all, while breakInk stays at the end of the last word.
                breakGlyph = glyphs_.size();
                breakX = penX;
                breakInk = inkRight;
            } else {
                inkRight = penX;
            }
            previous = &g;
            previousRun = &run;
        }
    }
    // Stays false when no run has a usable size, leaving no lines and a zero size. Text ending in
    // a newline gets a last, empty line here.
    if (lineOpen) {
        closeLine(glyphs_.size(), inkRight);
    }

    // Stack the lines, then align each line and the whole block inside the rect.
    const float spacing = options.lineSpacing > 0.0f ? options.lineSpacing : 1.0f;
    float total = 0.0f;
    float widest = 0.0f;
    for (Line& l : lines_) {
        l.top = total;
        total += l.height() * spacing;
        widest = std::max(widest, l.width);
    }
    size_ = {widest, total};
    const float blockTop = rect.y + (rect.height - total) * alignFactor(options.vertical);
    const float hf = alignFactor(options.horizontal);
    for (const Line& l : lines_) {
        const float dx = rect.x + (rect.width - l.width) * hf;
        // Glyph y is relative to the baseline, which lies one ascent below the line's top. Extra
        // line spacing therefore falls below each line.
        const float dy = blockTop + l.top + l.ascent;
        for (std::size_t i = l.firstGlyph; i < l.firstGlyph + l.glyphCount; ++i) {
            glyphs_[i].min += glm::vec2(dx, dy);
            glyphs_[i].max += glm::vec2(dx, dy);
        }
    }
    block_ = UiRect{rect.x + (rect.width - widest) * hf, blockTop, widest, total};
}

} // namespace engine
