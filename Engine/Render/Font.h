#pragma once

#include "Engine/Render/Texture.h"

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GlyphCache;
struct TextRun;
class TextLayout;

// Glyph measures are per pixel of font size (the em), so a 20 px glyph is these values * 20.
struct Glyph {
    int index = 0;                            // glyph index in its face (0: the face lacks the character)
    bool visible = false;                     // has an outline (a space does not)
    float advance = 0.0f;                     // pen advance
    glm::vec2 offset{0.0f};                   // bitmap top-left from the pen on the baseline, y down
    glm::vec2 extent{0.0f};                   // bitmap size
    glm::vec2 atlasMin{0.0f}, atlasMax{0.0f}; // bitmap rect in atlas pixels
};

struct FontMetrics {
    float ascent = 0.0f;  // above the baseline (> 0)
    float descent = 0.0f; // below the baseline (< 0)
    float lineGap = 0.0f;
    float lineHeight() const { return ascent - descent + lineGap; }
};

// A TrueType family (regular and optional bold face) rendered from one signed-distance-field
// glyph atlas, so any size draws sharp from the same atlas and both faces batch together.
// Each glyph is baked when it is first drawn or measured (a distance field costs about a
// millisecond; a screen uses a few dozen of the hundreds a font offers), so loading is quick.
class Font {
public:
    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr float kBakeSize = 36.0f; // em size of the atlas glyphs, pixels
    static constexpr int kSdfPadding = 5;     // distance field reach around each glyph, atlas pixels
    static constexpr int kAtlasWidth = 1024;
    static constexpr int kMaxAtlasHeight = 4096;

    // An empty boldPath makes bold runs use the regular face.
    static std::unique_ptr<Font> load(const std::string& regularPath, const std::string& boldPath = {},
                                      std::string* error = nullptr);
    static std::unique_ptr<Font> fromMemory(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold,
                                            std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Takes the glyphs baked in earlier runs from this font's cache file in `folder` instead of
    // baking them again, and writes what this run baked into it when the font goes. A missing or
    // unusable file only means baking (an unusable one is logged and replaced).
    void keepGlyphsIn(const std::filesystem::path& folder);
    // Writes the glyphs baked since the cache was read or last saved; false when there is no
    // cache or it can't be written (logged).
    bool saveGlyphCache() const;

    const Glyph& glyph(char32_t codepoint, bool bold) const;
    // Extra advance between two glyphs of the same face, per pixel of size.
    float kerning(const Glyph& left, const Glyph& right, bool bold) const;
    const FontMetrics& metrics(bool bold) const;
    bool hasBold() const { return faces_[1] != nullptr; }

    // Single-channel distance field: 0.5 on the outline, more inside.
    const Texture& atlas() const { return atlas_; }
    std::size_t glyphCount() const { return glyphCount_; }

    // Size of the laid-out block (widest line, sum of line heights). maxWidth > 0 wraps words.
    glm::vec2 measure(std::string_view text, float size, bool bold = false) const;
    glm::vec2 measure(std::span<const TextRun> runs, float maxWidth = 0.0f) const;

private:
    struct Face;
    struct Bitmap;
    Font();
    static Bitmap render(const Face& face, char32_t codepoint);
    const Glyph& store(Face& face, char32_t codepoint, Bitmap& bitmap) const;
    const Glyph& bake(Face& face, char32_t codepoint) const;
    bool place(int width, int height, glm::ivec2& at) const;

    std::unique_ptr<Face> faces_[2];
    mutable Texture atlas_;
    mutable glm::ivec2 shelfPen_{1, 1};
    mutable int shelfHeight_ = 0;
    mutable std::size_t glyphCount_ = 0;
    mutable bool atlasFullLogged_ = false;
    mutable std::unique_ptr<TextLayout> scratch_;
    mutable std::unique_ptr<GlyphCache> cache_;
};

} // namespace engine
