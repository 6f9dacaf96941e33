/*
 * Turns characters into entries of a shared distance-field atlas, on demand. A lookup that finds
 * no baked glyph goes through bake(), which takes the field from the disk cache or has
 * stb_truetype render it; store() then copies it into a spot chosen by place() and records the
 * metrics in the face. Lookups and measuring are const yet write the atlas, the shelf position and
 * the per-face tables without locking, so one font must not be used from several threads at once.
 * The disk cache takes part only after keepGlyphsIn(), and glyphs baked before that call are not
 * added to it.
 */
#include "Engine/Render/Font.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GlyphCache.h"
#include "Engine/Render/TextLayout.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// 32 MiB; checked before a file is read into memory and again in Face::init, which also covers
// fonts handed over as bytes.
constexpr std::size_t kMaxFontBytes = 32u << 20;

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, so the sign is tested before the conversion to an unsigned
    // size.
    if (size <= 0 || std::size_t(size) > kMaxFontBytes) {
        reason = path + ": not a font file of a usable size";
        return false;
    }
    in.seekg(0, std::ios::beg);
    out.resize(std::size_t(size));
    if (!in.read(reinterpret_cast<char*>(out.data()), size)) {
        reason = "cannot read " + path;
        return false;
    }
    return true;
}

} // namespace

// `info` keeps a pointer into `data`, so the bytes must stay unchanged for as long as the face is
// used.
struct Font::Face {
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info{};
    float emScale = 0.0f; // font units to pixels for a 1 px em
    FontMetrics metrics;
    std::array<Glyph, 256> latin{};
    // Needed beside `latin` because a default Glyph can't mark an empty slot: index 0 is also the
    // valid result for a character the face lacks.
    std::array<bool, 256> latinBaked{};
    std::unordered_map<char32_t, Glyph> others;
    std::unordered_map<std::uint64_t, float> kerning;

    bool init(std::vector<std::uint8_t> bytes, std::string& reason) {
        // Moved in first, so that stb is set up on the member's buffer and not on the parameter's.
        data = std::move(bytes);
        if (data.size() < 12 || data.size() > kMaxFontBytes) {
            reason = "not a TrueType font";
            return false;
        }
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
            reason = "not a TrueType font";
            return false;
        }
        // With 2048 units to the em this is 1/2048, so an advance of 1024 units becomes 0.5 per
        // pixel of font size.
        emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        metrics = {float(ascent) * emScale, float(descent) * emScale, float(gap) * emScale};
        return emScale > 0.0f;
    }
};

// Defined here, like the destructor, because the unique_ptr members need Face, TextLayout and
// GlyphCache to be complete types.
Font::Font() = default;

Font::~Font() {
    if (cache_ && cache_->changed()) {
        saveGlyphCache();
    }
}

void Font::keepGlyphsIn(const std::filesystem::path& folder) {
    const std::vector<std::uint8_t> none;
    const std::uint64_t key =
        GlyphCache::key(faces_[0]->data, faces_[1] ? faces_[1]->data : none, kBakeSize, kSdfPadding);
    std::string problem;
    // open() returns an empty cache when the file can't be used, so cache_ is set either way and
    // `problem` only feeds the log.
    cache_ = std::make_unique<GlyphCache>(GlyphCache::open(GlyphCache::fileIn(folder, key), key, &problem));
    if (!problem.empty()) {
        Log::info("Font: glyph cache " + problem + "; baking afresh");
    }
}

bool Font::saveGlyphCache() const {
    if (!cache_) {
        return false;
    }
    std::string error;
    if (!cache_->save(&error)) {
        Log::info("Font: glyph cache not kept: " + error);
        return false;
    }
    return true;
}

std::unique_ptr<Font> Font::load(const std::string& regularPath, const std::string& boldPath,
                                 std::string* error) {
    std::string reason;
    std::vector<std::uint8_t> regular, bold;
    // Without a bold path the second read is skipped and `bold` stays empty, which fromMemory
    // takes as having no bold face.
    if (!readFile(regularPath, regular, reason) || (!boldPath.empty() && !readFile(boldPath, bold, reason))) {
        if (error) {
            *error = "Font: " + reason;
        }
        return nullptr;
    }
    auto font = fromMemory(std::move(regular), std::move(bold), &reason);
    // fromMemory has already put "Font: " before its reason, so it is passed on unchanged.
    if (!font && error) {
        *error = reason;
    }
    return font;
}

std::unique_ptr<Font> Font::fromMemory(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold,
                                       std::string* error) {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<Font> font(new Font());
    std::string reason;
    font->faces_[0] = std::make_unique<Face>();
    if (!font->faces_[0]->init(std::move(regular), reason)) {
        if (error) {
            *error = "Font: regular face: " + reason;
        }
        return nullptr;
    }
    if (!bold.empty()) {
        font->faces_[1] = std::make_unique<Face>();
        if (!font->faces_[1]->init(std::move(bold), reason)) {
            if (error) {
                *error = "Font: bold face: " + reason;
            }
            return nullptr;
        }
    }
    font->atlas_ = Texture(kAtlasWidth, kAtlasWidth, TextureFormat::R8,
                           std::vector<std::uint8_t>(std::size_t(kAtlasWidth) * kAtlasWidth, 0));
    font->atlas_.setFilter(TextureFilter::Linear);
    // Texel (0, 0) is wholly inside: the UI's solid quads sample it. Glyphs start at (1, 1).
    font->atlas_.editPixels()[0] = 255;
    font->scratch_ = std::make_unique<TextLayout>();
    return font;
}

const FontMetrics& Font::metrics(bool bold) const {
    return (bold && faces_[1] ? faces_[1] : faces_[0])->metrics;
}

// The reference stays valid while the font lives: it points into a fixed array or at an
// unordered_map element, which rehashing does not move.
const Glyph& Font::glyph(char32_t codepoint, bool bold) const {
    const bool useBold = bold && faces_[1];
    Face& face = *faces_[useBold ? 1 : 0];
    if (codepoint < 256) {
        if (face.latinBaked[codepoint]) {
            return face.latin[codepoint];
        }
    } else if (auto it = face.others.find(codepoint); it != face.others.end()) {
        return it->second;
    }
    return bake(face, codepoint);
}

// A glyph's distance field and metrics, before it has a place in the atlas.
struct Font::Bitmap {
    int index = 0;
    float advance = 0.0f;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    const unsigned char* sdf = nullptr;
    bool fromStb = true; // else the cache's, which stays its owner
};

// The edge value is 128 and falls by 128 / 5 = 25.6 per pixel outwards, so it reaches 0 at the
// padding's rim, 5 pixels out. The advance is per pixel of font size, but the bitmap's sizes and
// offsets are in pixels at the 36 px bake size until store() divides them. A character the face
// lacks gets index 0 and that glyph's outline.
Font::Bitmap Font::render(const Face& face, char32_t codepoint) {
    Bitmap b;
    b.index = stbtt_FindGlyphIndex(&face.info, int(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face.info, b.index, &advance, &bearing);
    b.advance = float(advance) * face.emScale;
    b.sdf = stbtt_GetGlyphSDF(&face.info, face.emScale * kBakeSize, b.index, kSdfPadding, 128,
                              128.0f / float(kSdfPadding), &b.width, &b.height, &b.xoff, &b.yoff);
    return b;
}

// Consumes the bitmap: a field from stb is freed here and the pointer cleared, while one from the
// cache is left to the cache. If the atlas has no room, the glyph is still recorded with its
// advance but not visible, so text keeps its spacing and the bake isn't repeated at each lookup.
const Glyph& Font::store(Face& face, char32_t codepoint, Bitmap& bitmap) const {
    Glyph g;
    g.index = bitmap.index;
    g.advance = bitmap.advance;
    if (bitmap.sdf) {
        const int w = bitmap.width, h = bitmap.height;
        glm::ivec2 at;
        if (place(w, h, at)) {
            std::vector<std::uint8_t>& pixels = atlas_.editPixels();
            for (int row = 0; row < h; ++row) {
                // Source rows are packed `w` bytes apart and atlas rows 1024 apart; a glyph at (1,
                // 1) starts at byte 1025.
                std::memcpy(&pixels[std::size_t(at.y + row) * kAtlasWidth + std::size_t(at.x)],
                            bitmap.sdf + row * w, std::size_t(w));
            }
            g.visible = true;
            // A bitmap 18 pixels wide has an extent of 18 / 36 = 0.5, which is 10 pixels at font
            // size 20.
            g.offset = glm::vec2(float(bitmap.xoff), float(bitmap.yoff)) / kBakeSize;
            g.extent = glm::vec2(float(w), float(h)) / kBakeSize;
            g.atlasMin = glm::vec2(at);
            g.atlasMax = glm::vec2(at + glm::ivec2(w, h));
        } else if (!atlasFullLogged_) {
            atlasFullLogged_ = true;
            Log::warning("Font: glyph atlas is full; further new characters are not drawn");
        }
        if (bitmap.fromStb) {
            stbtt_FreeSDF(const_cast<unsigned char*>(bitmap.sdf), nullptr);
        }
        bitmap.sdf = nullptr;
    }
    ++glyphCount_;
    if (codepoint < 256) {
        face.latin[codepoint] = g;
        face.latinBaked[codepoint] = true;
        return face.latin[codepoint];
    }
    return face.others.emplace(codepoint, g).first->second;
}

const Glyph& Font::bake(Face& face, char32_t codepoint) const {
    const int faceIndex = &face == faces_[1].get() ? 1 : 0;
    if (cache_) {
        // `kept` points into the cache, so nothing may be added to the cache until store() has
        // copied the pixels.
        if (const GlyphCache::Entry* kept = cache_->find(faceIndex, codepoint)) {
            Bitmap bitmap{kept->index, kept->advance, kept->width, kept->height,
                          kept->xoff,  kept->yoff,    nullptr,     false};
            // Leaves the pointer null for a glyph without an outline, which is what store() tests.
            if (!kept->sdf.empty()) {
                bitmap.sdf = kept->sdf.data();
            }
            return store(face, codepoint, bitmap);
        }
    }
    Bitmap bitmap = render(face, codepoint);
    if (cache_) {
        // The copy for the cache must be made before store(), which frees the field.
        GlyphCache::Entry entry{
            bitmap.index, bitmap.advance, bitmap.width, bitmap.height, bitmap.xoff, bitmap.yoff, {}};
        if (bitmap.sdf) {
            entry.sdf.assign(bitmap.sdf, bitmap.sdf + std::size_t(bitmap.width) * std::size_t(bitmap.height));
        } else {
            // The cache file holds no pixel count of its own; its reader takes width * height
            // bytes, so an entry without pixels needs zero sizes.
            entry.width = entry.height = 0;
        }
        cache_->add(faceIndex, codepoint, std::move(entry));
    }
    return store(face, codepoint, bitmap);
}

// Packs glyphs left to right on shelves, with a texel between neighbours so that linear filtering
// doesn't mix them. A shelf is as tall as its tallest glyph.
bool Font::place(int width, int height, glm::ivec2& at) const {
    // One texel is kept free on either side, so 1022 is the widest glyph that fits; a wider one
    // would not fit on a new shelf either.
    if (width + 2 > kAtlasWidth) {
        return false;
    }
    // With the pen at x = 1000, a glyph 30 wide would need 1031 texels, so it opens a new shelf;
    // below a first shelf 47 high that starts at y = 1 + 47 + 1 = 49.
    if (shelfPen_.x + width + 1 > kAtlasWidth) {
        shelfPen_ = {1, shelfPen_.y + shelfHeight_ + 1};
        shelfHeight_ = 0;
    }
    // The height doubles from 1024 to 2048 and 4096, where the limit stops it.
    while (shelfPen_.y + height + 1 > atlas_.height()) {
        if (atlas_.height() * 2 > kMaxAtlasHeight) {
            return false;
        }
        // Grow downwards; rows are top to bottom so existing glyphs keep their pixel rects.
        std::vector<std::uint8_t> pixels = atlas_.pixels();
        pixels.resize(std::size_t(kAtlasWidth) * std::size_t(atlas_.height()) * 2, 0);
        atlas_.setPixels(kAtlasWidth, atlas_.height() * 2, TextureFormat::R8, std::move(pixels));
    }
    at = shelfPen_;
    shelfPen_.x += width + 1;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

// Both glyphs must come from the face that `bold` selects, since their indices mean nothing in
// another one.
float Font::kerning(const Glyph& left, const Glyph& right, bool bold) const {
    if (left.index == 0 || right.index == 0) {
        return 0.0f;
    }
    Face& face = *faces_[bold && faces_[1] ? 1 : 0];
    // The left index fills the upper 32 bits and the right one the lower, so a pair and its
    // reverse are kept apart. Pairs without kerning are remembered too, as 0.
    const std::uint64_t key = (std::uint64_t(std::uint32_t(left.index)) << 32) | std::uint32_t(right.index);
    if (auto it = face.kerning.find(key); it != face.kerning.end()) {
        return it->second;
    }
    const float k = float(stbtt_GetGlyphKernAdvance(&face.info, left.index, right.index)) * face.emScale;
    face.kerning.emplace(key, k);
    return k;
}

glm::vec2 Font::measure(std::string_view text, float size, bool bold) const {
    const TextRun run{text, glm::vec4(1.0f), size, bold};
    return measure(std::span<const TextRun>(&run, 1));
}

// Each call lays out into the same scratch_ object, replacing the previous result. A maxWidth of
// zero or less turns wrapping off.
glm::vec2 Font::measure(std::span<const TextRun> runs, float maxWidth) const {
    TextOptions options;
    options.wrap = maxWidth > 0.0f;
    scratch_->layout(*this, runs, UiRect{0.0f, 0.0f, maxWidth, 0.0f}, options);
    return scratch_->size();
}

} // namespace engine
