/*
 * Checks loading of a font, the baking of glyphs into its atlas, measuring, and the layout of runs
 * into placed glyphs and lines. A suite shares one loaded font whose set of baked glyphs grows
 * from test to test, so counts are compared with one taken on the spot or on a freshly loaded
 * font. Expected positions are mostly built from the font's own metrics, which are per unit of
 * size, multiplied by the text size.
 */
#include "Engine/Render/Font.h"
#include "Engine/Render/TextLayout.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

// DejaVu Sans ships with the fonts-dejavu-core package the build installs.
class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        // release() hands the font to the static pointer, which owns it until TearDownTestSuite
        // deletes it.
        font_ = Font::load(Font::kDejaVuSans, Font::kDejaVuSansBold, &error).release();
        ASSERT_NE(font_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete font_;
        // Cleared because the derived layout suite runs the same set-up and tear-down again on
        // this one pointer.
        font_ = nullptr;
    }
    static Font* font_;
};
Font* FontTest::font_ = nullptr;

TEST_F(FontTest, LoadFailuresSayWhatIsWrong) {
    const auto dir = std::filesystem::temp_directory_path() / ("velkora-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string junk = (dir / "junk.ttf").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before any load reads it.
    std::ofstream(junk) << "this is not a font at all";
    struct Case {
        const char* name;
        std::string regular, bold;
        // For files that are no font the reason must name the face at fault, as either of the two
        // can be the bad one.
        const char* reason;
    };
    const Case cases[] = {
        {"missing regular", (dir / "missing.ttf").string(), "", "cannot open"},
        {"missing bold", Font::kDejaVuSans, (dir / "missing-bold.ttf").string(), "missing-bold.ttf"},
        {"not a font", junk, "", "regular face: not a TrueType font"},
        {"bold not a font", Font::kDejaVuSans, junk, "bold face: not a TrueType font"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Font::load(c.regular, c.bold, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(FontTest, BakesEachGlyphOnFirstUseOnly) {
    EXPECT_TRUE(font_->hasBold());
    // The shared font may already hold glyphs from other tests, so a count from zero needs a font
    // of its own.
    const std::unique_ptr<Font> fresh = Font::load(Font::kDejaVuSans, Font::kDejaVuSansBold);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->glyphCount(), 0u) << "nothing is baked before it is drawn or measured";
    fresh->glyph(U'A', false);
    fresh->glyph(U'A', true); // the other face's own glyph
    fresh->glyph(U'A', false);
    // Two glyphs from three requests: the regular A and the bold A. The third request finds the
    // first one's entry.
    EXPECT_EQ(fresh->glyphCount(), 2u);

    font_->glyph(U'Ä', false);
    font_->glyph(U'\u2014', true);
    // Taken after the first requests for these two glyphs, whoever baked them, so asking again
    // must leave the count alone.
    const std::size_t baked = font_->glyphCount();
    const auto version = font_->atlas().version();
    font_->glyph(U'Ä', false);
    font_->glyph(U'\u2014', true);
    EXPECT_EQ(font_->glyphCount(), baked);
    const Glyph& omega = font_->glyph(U'\u03A9', false);
    EXPECT_TRUE(omega.visible);
    // In a TrueType font index 0 is the missing-glyph shape, so any other index means that the
    // face has the character.
    EXPECT_NE(omega.index, 0);
    EXPECT_EQ(font_->glyphCount(), baked + 1);
    // The new glyph's pixels change the atlas, and the version is what shows that it changed.
    EXPECT_GT(font_->atlas().version(), version);
    // Compares addresses: the second request must return the same stored entry, not another one
    // with equal contents.
    EXPECT_EQ(&font_->glyph(U'\u03A9', false), &omega);
    // A character the face lacks still gets a (missing-glyph) entry and an advance.
    const Glyph& missing = font_->glyph(U'\U0001F697', false);
    EXPECT_EQ(missing.index, 0);
    EXPECT_GT(missing.advance, 0.0f);
}

TEST_F(FontTest, AtlasKeepsItsSolidTexelFreeOfGlyphs) {
    // The first byte is the texel at (0, 0), which must be fully on.
    EXPECT_EQ(font_->atlas().pixels()[0], 255);
    EXPECT_EQ(font_->atlas().format(), TextureFormat::R8);
    // The printable ASCII characters without the space, 0x21 to 0x7E. Their atlas rectangles must
    // begin at 1 or more on both axes, which keeps them off that texel.
    for (char32_t c = 0x21; c < 0x7F; ++c) {
        const Glyph& g = font_->glyph(c, false);
        EXPECT_GE(g.atlasMin.x, 1.0f);
        EXPECT_GE(g.atlasMin.y, 1.0f);
    }
}

TEST_F(FontTest, MeasureScalesWithSizeAndFace) {
    const glm::vec2 small = font_->measure("Velkora", 10.0f);
    const glm::vec2 large = font_->measure("Velkora", 40.0f);
    EXPECT_GT(small.x, 0.0f);
    // Size 40 is four times 10, so both sides of the measured box must grow by four.
    EXPECT_NEAR(large.x, small.x * 4.0f, 0.01f);
    EXPECT_NEAR(large.y, small.y * 4.0f, 0.01f);
    EXPECT_NEAR(small.y, font_->metrics(false).lineHeight() * 10.0f, 1e-4f);
    EXPECT_GT(font_->measure("Velkora", 10.0f, true).x, small.x);
    EXPECT_GT(font_->measure("WWW", 10.0f).x, font_->measure("iii", 10.0f).x);
    EXPECT_EQ(font_->measure("", 10.0f).x, 0.0f);
    // Kerning pulls A and V together.
    EXPECT_LT(font_->measure("AV", 50.0f).x, font_->measure("A", 50.0f).x + font_->measure("V", 50.0f).x);
}

TEST_F(FontTest, TrailingSpacesDoNotWidenALine) {
    EXPECT_FLOAT_EQ(font_->measure("go   ", 20.0f).x, font_->measure("go", 20.0f).x);
    // Only spaces at the end are left out; those in front move the text and count.
    EXPECT_GT(font_->measure("  go", 20.0f).x, font_->measure("go", 20.0f).x);
}

// Adds a layout to the font fixture. The suite set-up is inherited, so this suite loads its own
// font, and each test starts with a new layout.
class TextLayoutTest : public FontTest {
protected:
    TextLayout layout;
    // Lays the text out as a single white run in the regular face, for tests that care only about
    // text, size and rectangle.
    void lay(std::string_view text, float size, const UiRect& rect, TextOptions options = {}) {
        const TextRun run{text, {1, 1, 1, 1}, size, false};
        layout.layout(*font_, std::span<const TextRun>(&run, 1), rect, options);
    }
    // Union of all glyph quads.
    UiRect ink() const {
        // Starts inside out, so that the first glyph sets both corners. It needs at least one
        // glyph to give a meaningful rectangle.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const PlacedGlyph& g : layout.glyphs()) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
};

TEST_F(TextLayoutTest, NewlinesStackLines) {
    lay("one\ntwo\n", 20.0f, {0, 0, 500, 500});
    // The newline at the end opens a third line, which has no glyphs but still adds its height to
    // the block.
    ASSERT_EQ(layout.lines().size(), 3u);
    const float lineHeight = font_->metrics(false).lineHeight() * 20.0f;
    EXPECT_NEAR(layout.size().y, 3.0f * lineHeight, 1e-3f);
    EXPECT_NEAR(layout.lines()[1].top, lineHeight, 1e-3f);
    EXPECT_EQ(layout.lines()[2].glyphCount, 0u);
}

TEST_F(TextLayoutTest, AlignsEachLineAndTheBlockInsideTheRect) {
    const UiRect rect{100, 50, 400, 200};
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        float blockX; // expected block left, as a fraction of the free width
        float blockY; // expected block top, as a fraction of the free height
    };
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, 0.0f, 0.0f},
        {HorizontalAlign::Centre, VerticalAlign::Middle, 0.5f, 0.5f},
        {HorizontalAlign::Right, VerticalAlign::Bottom, 1.0f, 1.0f},
    };
    const glm::vec2 size = font_->measure("Score 1234", 30.0f);
    for (const Case& c : cases) {
        lay("Score 1234", 30.0f, rect, {c.h, c.v});
        const UiRect block = layout.blockRect();
        // With Centre, for example, half of what the text leaves free of the 400 lies to its left;
        // with Right, all of it does.
        EXPECT_NEAR(block.x, rect.x + (rect.width - size.x) * c.blockX, 1e-3f);
        EXPECT_NEAR(block.y, rect.y + (rect.height - size.y) * c.blockY, 1e-3f);
        // Glyph quads reach past the outline by the distance field's padding.
        const float reach = float(Font::kSdfPadding) / Font::kBakeSize * 30.0f + 0.5f;
        const UiRect drawn = ink();
        EXPECT_GE(drawn.x, block.x - reach);
        EXPECT_LE(drawn.right(), block.right() + reach);
        EXPECT_GE(drawn.y, block.y - reach);
        EXPECT_LE(drawn.bottom(), block.bottom() + reach);
    }
}

TEST_F(TextLayoutTest, CentresEveryLineOnItsOwn) {
    lay("a\nwide line", 20.0f, {0, 0, 300, 100}, {HorizontalAlign::Centre});
    ASSERT_EQ(layout.lines().size(), 2u);
    const auto& first = layout.glyphs()[0];
    const float shortWidth = layout.lines()[0].width;
    // The first line is centred by its own width, not that of the wider second line. The glyph's
    // offset is added because min is the corner of its quad, not the pen position.
    EXPECT_NEAR(first.min.x, (300.0f - shortWidth) / 2.0f + font_->glyph('a', false).offset.x * 20.0f, 0.01f);
}

TEST_F(TextLayoutTest, WrapsBetweenWordsToFitTheWidth) {
    // One unit more than two words need, so rounding cannot push "beta" down, while "gamma" finds
    // no room beside them.
    const float width = font_->measure("alpha beta", 20.0f).x + 1.0f;
    lay("alpha beta gamma", 20.0f, {0, 0, width, 200}, {HorizontalAlign::Left, VerticalAlign::Top, true});
    ASSERT_EQ(layout.lines().size(), 2u);
    for (const auto& line : layout.lines()) {
        EXPECT_LE(line.width, width);
    }
    // The space at the break does not count towards the first line's width.
    EXPECT_NEAR(layout.lines()[0].width, font_->measure("alpha beta", 20.0f).x, 0.01f);
    // The second line starts at the left edge again.
    const auto& second = layout.glyphs()[layout.lines()[1].firstGlyph];
    // The rectangle starts at x = 0, so g sits at its bare offset; a space carried over from the
    // break would push it right.
    EXPECT_NEAR(second.min.x, font_->glyph('g', false).offset.x * 20.0f, 0.01f);
    EXPECT_EQ(font_->measure(std::span<const TextRun>(), 100.0f), glm::vec2(0.0f));
}

TEST_F(TextLayoutTest, BreaksInsideAWordWiderThanTheRect) {
    // Room for three letters, so nine letters without a space have to break into three lines.
    const float width = font_->measure("abc", 20.0f).x + 0.5f;
    lay("abcdefghi", 20.0f, {0, 0, width, 200}, {HorizontalAlign::Left, VerticalAlign::Top, true});
    EXPECT_EQ(layout.lines().size(), 3u);
    lay("abcdefghi", 20.0f, {0, 0, width, 200});
    EXPECT_EQ(layout.lines().size(), 1u) << "no wrap unless asked";
}

TEST_F(TextLayoutTest, RunsCarryTheirColourSizeAndFace) {
    const TextRun runs[] = {{"ab", {1, 0, 0, 1}, 10.0f, false}, {"cd", {0, 1, 0, 1}, 30.0f, true}};
    layout.layout(*font_, runs, {0, 0, 500, 100}, {});
    ASSERT_EQ(layout.glyphs().size(), 4u);
    EXPECT_EQ(layout.glyphs()[0].colour, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(layout.glyphs()[3].colour, glm::vec4(0, 1, 0, 1));
    const Glyph& boldC = font_->glyph('c', true);
    // Glyph 2 is the c, the first of the second run, so its quad follows that run's size of 30 and
    // the bold face.
    EXPECT_NEAR(layout.glyphs()[2].max.y - layout.glyphs()[2].min.y, boldC.extent.y * 30.0f, 1e-3f);
    EXPECT_EQ(layout.glyphs()[2].atlasMin, boldC.atlasMin);
    // The line is as tall as its tallest run, and the baselines agree.
    EXPECT_NEAR(layout.size().y, font_->metrics(true).lineHeight() * 30.0f, 1e-3f);
    // Taking the scaled offset off the top of the quad gives the baseline, each letter with its
    // own run's size, 10 or 30.
    const float baseA = layout.glyphs()[0].min.y - font_->glyph('a', false).offset.y * 10.0f;
    const float baseC = layout.glyphs()[2].min.y - boldC.offset.y * 30.0f;
    EXPECT_NEAR(baseA, baseC, 1e-3f);
}

TEST_F(TextLayoutTest, IgnoresRunsWithoutASize) {
    // A size of zero and a negative one are both passed over, and no empty line is left behind.
    const TextRun runs[] = {{"xx", {1, 1, 1, 1}, 0.0f, false}, {"y", {1, 1, 1, 1}, -3.0f, false}};
    layout.layout(*font_, runs, {0, 0, 100, 100}, {});
    EXPECT_TRUE(layout.glyphs().empty());
    EXPECT_TRUE(layout.lines().empty());
}

} // namespace
} // namespace engine
