/*
 * Checks that a font's baked glyphs survive on disk and come back unchanged. The fixture bakes one
 * text without a cache and keeps the result as the reference; the tests bake it again through a
 * cache folder and compare glyph measures and atlas pixels. The cache file is written when the
 * font is destroyed, so a test that inspects the file first lets a font go. Damaged files and an
 * unwritable folder must change neither the measures nor the pixels, only cause more baking and a
 * log line.
 */
#include "Engine/Render/GlyphCache.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The text has 22 characters, of which 17 are distinct: the space comes four times, "l" and "e"
// twice. Two faces make 34 cached glyphs. It starts with R, which a test below relies on when it
// reads the first baked glyph.
constexpr std::u32string_view kText = U"Race 1,234 m \u2014 Ölfeld!";
// Each face's distinct characters of the text: what its cache holds.
const std::size_t kCachedGlyphs = 2 * std::set<char32_t>(kText.begin(), kText.end()).size();

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::uint8_t> fileOf(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The key the UI font's cache goes by.
std::uint64_t fontKey() {
    // Both font files go into the key whole, along with the bake size and the padding, so a change
    // to one of these leads to another key.
    return GlyphCache::key(fileOf(Font::kDejaVuSans), fileOf(Font::kDejaVuSansBold), Font::kBakeSize,
                           Font::kSdfPadding);
}

std::unique_ptr<Font> loadFont() {
    std::string error;
    auto font = Font::load(Font::kDejaVuSans, Font::kDejaVuSansBold, &error);
    EXPECT_NE(font, nullptr) << error;
    return font;
}

// What drawing kText in both faces leaves: every glyph's measures and the atlas pixels.
struct Baked {
    std::vector<Glyph> glyphs;
    std::vector<std::uint8_t> atlas;
};

// Goes through the regular face first, so glyphs[0] is the regular R. The pixels are copied only
// after every glyph has been asked for, because asking is what fills the atlas; the copy also
// outlives the font.
Baked bake(const Font& font) {
    Baked baked;
    for (bool bold : {false, true}) {
        for (char32_t c : kText) {
            baked.glyphs.push_back(font.glyph(c, bold));
        }
    }
    baked.atlas = font.atlas().pixels();
    return baked;
}

void expectSame(const Baked& a, const Baked& b, const std::string& what) {
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << what;
    for (std::size_t i = 0; i < a.glyphs.size(); ++i) {
        const Glyph &x = a.glyphs[i], &y = b.glyphs[i];
        EXPECT_EQ(x.index, y.index) << what << " glyph " << i;
        EXPECT_EQ(x.visible, y.visible) << what << " glyph " << i;
        EXPECT_EQ(x.advance, y.advance) << what << " glyph " << i;
        EXPECT_EQ(x.offset, y.offset) << what << " glyph " << i;
        EXPECT_EQ(x.extent, y.extent) << what << " glyph " << i;
        EXPECT_EQ(x.atlasMin, y.atlasMin) << what << " glyph " << i;
    }
    EXPECT_TRUE(a.atlas == b.atlas) << what << ": the atlas differs";
}

class GlyphCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side out of each other's
        // folder. A folder left by an earlier process with the same id is removed first.
        folder_ = fs::temp_directory_path() / ("velkora-glyphs-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fresh_ = bake(*loadFont());
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The one file a font keeps in the folder.
    fs::path cacheFile() const {
        // Returns the first entry found, which is enough while the folder holds one file. An empty
        // folder gives an empty path, and a missing folder makes the iterator throw.
        for (const auto& entry : fs::directory_iterator(folder_)) {
            return entry.path();
        }
        return {};
    }
    std::vector<char> fileBytes() const {
        std::ifstream in(cacheFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeFile(const std::vector<char>& bytes) const {
        std::ofstream(cacheFile(), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
    }
    // Bakes kText with the cache, then lets the font go (which writes the cache).
    Baked bakeWithCache() const {
        auto font = loadFont();
        // The folder is set before the first glyph is asked for, so that cached glyphs can be
        // used. The result is built before the font is destroyed, and the file is therefore in
        // place once this returns.
        font->keepGlyphsIn(folder_);
        return bake(*font);
    }

    fs::path folder_;
    Baked fresh_; // kText baked without any cache
};

TEST_F(GlyphCacheTest, AStartTakesTheGlyphsAnEarlierRunBaked) {
    expectSame(bakeWithCache(), fresh_, "first run");
    ASSERT_TRUE(fs::exists(cacheFile())) << "the font keeps what it baked when it goes";
    const auto written = fs::last_write_time(cacheFile());
    expectSame(bakeWithCache(), fresh_, "from the cache");
    EXPECT_EQ(fs::last_write_time(cacheFile()), written) << "nothing new baked, nothing written";

    // The cached field is what gets drawn: change one glyph's field in the file and the atlas shows it.
    const fs::path file = cacheFile();
    ASSERT_EQ(file, GlyphCache::fileIn(folder_, fontKey()));
    const auto regular = fileOf(Font::kDejaVuSans);
    EXPECT_NE(GlyphCache::key(regular, {}, Font::kBakeSize, Font::kSdfPadding), fontKey())
        << "the bold face counts";
    EXPECT_NE(
        GlyphCache::key(regular, fileOf(Font::kDejaVuSansBold), Font::kBakeSize + 1.0f, Font::kSdfPadding),
        fontKey())
        << "the bake size counts";
    std::string problem;
    GlyphCache cache = GlyphCache::open(file, fontKey(), &problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(cache.size(), kCachedGlyphs) << "each face's distinct characters of the text";
    std::string otherProblem;
    // A key that differs by one gives an empty cache and a reason, although the file itself is
    // whole.
    EXPECT_EQ(GlyphCache::open(file, fontKey() + 1, &otherProblem).size(), 0u);
    EXPECT_NE(otherProblem.find("another font's glyphs"), std::string::npos) << otherProblem;
    const GlyphCache::Entry* r = cache.find(0, U'R');
    ASSERT_NE(r, nullptr);
    // The entry is copied before it is altered: r points into the cache, and add() below stores
    // under the same face and character.
    GlyphCache::Entry marked = *r;
    // One value for the whole field means the test may look at a single pixel of the glyph,
    // whichever it is.
    std::fill(marked.sdf.begin(), marked.sdf.end(), std::uint8_t(7));
    cache.add(0, U'R', marked);
    ASSERT_TRUE(cache.save(&problem)) << problem;
    auto font = loadFont();
    font->keepGlyphsIn(folder_);
    const Glyph& glyph = font->glyph(U'R', false);
    const auto& atlas = font->atlas().pixels();
    const int x = int(glyph.atlasMin.x), y = int(glyph.atlasMin.y);
    // The atlas is stored row after row with one byte per pixel, so pixel (x, y) lies at y * width
    // + x.
    EXPECT_EQ(atlas[std::size_t(y) * std::size_t(font->atlas().width()) + std::size_t(x)], 7);
    EXPECT_EQ(glyph.advance, fresh_.glyphs[0].advance);
}

TEST_F(GlyphCacheTest, AnUnusableFileIsBakedAfreshAndReplaced) {
    bakeWithCache();
    const std::vector<char> good = fileBytes();
    ASSERT_GT(good.size(), 64u);
    struct Case {
        const char* name;
        std::vector<char> bytes;
        const char* reason;
    };
    std::vector<char> flipped = good, truncated(good.begin(), good.end() - 100), magic = good;
    // Flips one bit in the middle and leaves the length alone, so only the checksum can tell.
    flipped[good.size() / 2] ^= 0x20;
    magic[0] = 'X';
    const Case cases[] = {
        {"empty", {}, "usable size"},
        {"truncated", truncated, "checksum"},
        {"a flipped bit", flipped, "checksum"},
        {"another kind of file", magic, "not this kind of cache file"},
        {"text", std::vector<char>(200, 'a'), "not this kind of cache file"},
    };
    for (const Case& c : cases) {
        writeFile(c.bytes);
        // The capture starts before the font is given the folder, since the reason for refusing
        // the file is logged while the cache is being used.
        LogCapture log;
        expectSame(bakeWithCache(), fresh_, c.name);
        EXPECT_TRUE(log.contains(LogLevel::Info, c.reason)) << c.name;
        std::string problem;
        // Opening the file again without a problem and with all 34 glyphs shows that the bad file
        // was replaced, not just passed over.
        EXPECT_EQ(GlyphCache::open(cacheFile(), fontKey(), &problem).size(), kCachedGlyphs) << c.name;
        EXPECT_TRUE(problem.empty()) << c.name << ": the cache is written anew, " << problem;
    }
}

TEST_F(GlyphCacheTest, ACacheThatCannotBeWrittenOnlyCostsTheBaking) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "file") << "a file where the cache folder would be";
    LogCapture log;
    auto font = loadFont();
    // The path leads through a regular file, so the folder cannot be created whatever rights the
    // test runs with.
    font->keepGlyphsIn(folder_ / "file" / "velkora");
    expectSame(bake(*font), fresh_, "unwritable");
    EXPECT_FALSE(font->saveGlyphCache());
    EXPECT_TRUE(log.contains(LogLevel::Info, "glyph cache not kept"));
}

} // namespace
} // namespace engine
