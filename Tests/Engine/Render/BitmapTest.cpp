/*
 * Checks the PNG path from pixels to bytes or a file and back, and then the textures made from
 * such images. One small picture, checker(), serves as the known content throughout. Bad input is
 * made by damaging a good encoding, and a refusal must come with a reason. For textures the tests
 * follow two things: the version, which must rise when content or sampling changes, and the moment
 * when a painted texture runs its painter.
 */
#include "Engine/Render/Bitmap.h"
#include "Engine/Render/Texture.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

// Width and height differ and no two pixels are alike, so swapped rows, columns or dimensions
// would show. The blue pixel has alpha 0 but keeps its colour, which a round trip must not lose.
Bitmap checker() {
    Bitmap image(3, 2);
    image.set(0, 0, {255, 0, 0, 255});
    image.set(1, 0, {0, 255, 0, 128});
    image.set(2, 0, {0, 0, 255, 0});
    image.set(0, 1, {10, 20, 30, 40});
    image.set(1, 1, {255, 255, 255, 255});
    image.set(2, 1, {1, 2, 3, 4});
    return image;
}

// Writes a big-endian 32-bit value into a PNG byte stream.
void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
    // Highest byte first: 5000 is 0x1388 and becomes 0, 0, 0x13, 0x88. The four bytes from at must
    // already exist.
    bytes[at] = std::uint8_t(v >> 24);
    bytes[at + 1] = std::uint8_t(v >> 16);
    bytes[at + 2] = std::uint8_t(v >> 8);
    bytes[at + 3] = std::uint8_t(v);
}

TEST(BitmapTest, PngRoundTripKeepsEveryPixelAndRowOrder) {
    const Bitmap original = checker();
    const std::vector<std::uint8_t> png = encodePng(original);
    ASSERT_FALSE(png.empty());
    std::string error;
    const auto decoded = decodePng(png, &error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->width, 3);
    EXPECT_EQ(decoded->height, 2);
    EXPECT_EQ(decoded->pixels, original.pixels);
}

TEST(BitmapTest, RefusesBadDataWithAReason) {
    const std::vector<std::uint8_t> good = encodePng(checker());
    // Half the file still holds the PNG signature, so the answer must be damage and not a foreign
    // format.
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<std::uint8_t> tooWide = good;
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width sits at 16 and
    // the height at 20. The chunk's checksum is not renewed, yet the size is the reason expected.
    putU32(tooWide, 16, 5000); // IHDR width
    std::vector<std::uint8_t> tooTall = good;
    // One above the cap, the smallest height that must be refused.
    putU32(tooTall, 20, 4097); // IHDR height
    std::vector<std::uint8_t> zeroWide = good;
    putU32(zeroWide, 16, 0);
    const std::string jpegLike = "\xFF\xD8\xFF\xE0 not a png";

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // A part of the message, not all of it; the zero width case asks only that the message
        // speaks of a PNG image.
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a PNG image"},
        {"other format", std::vector<std::uint8_t>(jpegLike.begin(), jpegLike.end()), "not a PNG image"},
        {"truncated", truncated, "damaged PNG image"},
        {"wider than the cap", tooWide, "exceeds 4096x4096"},
        {"taller than the cap", tooTall, "exceeds 4096x4096"},
        {"zero width", zeroWide, "PNG image"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodePng(c.bytes, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BitmapTest, AcceptsTheLargestAllowedSize) {
    // Exactly at the cap in width, to pair with the refusal of 4097 above. The last pixel of the
    // row is read to show that the row came through to its end.
    const Bitmap edge(kMaxImageDimension, 1, {9, 8, 7, 255});
    const auto decoded = decodePng(encodePng(edge));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, kMaxImageDimension);
    EXPECT_EQ(decoded->at(kMaxImageDimension - 1, 0), glm::u8vec4(9, 8, 7, 255));
}

TEST(BitmapTest, FilesRoundTripAndFailuresSayWhichFile) {
    // The process id keeps test runs on the same machine out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("velkora-image-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "shot.png").string();
    std::string error;
    ASSERT_TRUE(writePngFile(path, checker(), &error)) << error;
    const auto loaded = loadPngFile(path, &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->pixels, checker().pixels);

    EXPECT_FALSE(loadPngFile((dir / "missing.png").string(), &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_FALSE(writePngFile((dir / "no-such-dir" / "x.png").string(), checker(), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // The path could be written a moment ago, so the refusal is due to the empty image.
    EXPECT_FALSE(writePngFile(path, Bitmap(), &error));
    std::filesystem::remove_all(dir);
}

TEST(TextureTest, SizeMismatchLeavesItEmptyAndLogs) {
    LogCapture log;
    // The error is expected, so it is kept off the console. The setting is shared by the whole
    // process and has to be turned on again.
    Log::setEchoToStderr(false);
    // A 4x4 RGBA texture needs 64 bytes and gets 10. The R8 one below needs 2 * 3 * 1 = 6 and gets
    // 6.
    Texture texture(4, 4, TextureFormat::Rgba8, std::vector<std::uint8_t>(10));
    Log::setEchoToStderr(true);
    EXPECT_TRUE(texture.empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "do not make a 4x4 texture"));

    Texture r8(2, 3, TextureFormat::R8, std::vector<std::uint8_t>(6, 7));
    EXPECT_FALSE(r8.empty());
    EXPECT_EQ(r8.bytesPerPixel(), 1);
}

TEST(TextureTest, EveryChangeMovesTheVersionOn) {
    Texture texture = Texture::solid({1, 2, 3, 4});
    // Read again after each change, so that every step is compared with the one just before it.
    auto v = texture.version();
    texture.editPixels()[0] = 9;
    EXPECT_GT(texture.version(), v);
    v = texture.version();
    texture.setWrap(TextureWrap::Repeat);
    EXPECT_GT(texture.version(), v);
    v = texture.version();
    texture.setFilter(TextureFilter::Nearest);
    EXPECT_GT(texture.version(), v);
}

TEST(TextureTest, APaintedTextureIsMeasuredWithoutPaintingAndPaintedOnceWhenRead) {
    int paintings = 0;
    // The size is given up front, which is what lets the texture answer questions about itself
    // before the painter has run.
    const Texture texture = Texture::painted(
        3, 2,
        [&] {
            ++paintings;
            return checker();
        },
        TextureFilter::Nearest, TextureWrap::Repeat);
    EXPECT_EQ(texture.size(), glm::vec2(3, 2));
    EXPECT_FALSE(texture.empty());
    EXPECT_EQ(texture.format(), TextureFormat::Rgba8);
    EXPECT_EQ(texture.filter(), TextureFilter::Nearest);
    EXPECT_EQ(texture.wrap(), TextureWrap::Repeat);
    EXPECT_FALSE(texture.hasPixels());
    EXPECT_EQ(paintings, 0);
    const auto version = texture.version();
    // The first read paints and the second must find the result kept, hence a count of one.
    EXPECT_EQ(texture.pixels(), checker().pixels);
    EXPECT_EQ(texture.pixels(), checker().pixels);
    EXPECT_EQ(paintings, 1);
    EXPECT_TRUE(texture.hasPixels());
    EXPECT_EQ(texture.version(), version); // what was uploaded of it is still its picture
}

TEST(TextureTest, APaintedTextureIsEditedAsPaintedAndReplacedUnpainted) {
    Texture edited = Texture::painted(3, 2, checker);
    // Editing needs the picture to be there, so it is painted first; then the top left pixel's red
    // goes from 255 to 9 and the rest stays.
    edited.editPixels()[0] = 9;
    std::vector<std::uint8_t> expected = checker().pixels;
    expected[0] = 9;
    EXPECT_EQ(edited.pixels(), expected);

    bool painted = false;
    Texture replaced = Texture::painted(3, 2, [&] {
        painted = true;
        return checker();
    });
    // New pixels replace the whole picture, so painting the old one would be wasted work and must
    // not happen.
    ASSERT_TRUE(replaced.setPixels(1, 1, TextureFormat::R8, {7}));
    EXPECT_EQ(replaced.pixels(), std::vector<std::uint8_t>{7});
    EXPECT_FALSE(painted);
}

TEST(TextureTest, APaintingOfAnotherSizeIsTransparentAndLogged) {
    LogCapture log;
    Log::setEchoToStderr(false);
    const Texture wrongSize = Texture::painted(2, 2, checker);
    // The mismatch comes to light at this read, when the painter returns 3x2. The result is 2 * 2
    // * 4 = 16 zero bytes of the promised size.
    EXPECT_EQ(wrongSize.pixels(), std::vector<std::uint8_t>(2 * 2 * 4, 0));
    // A side of zero is refused without any pixels being read.
    const Texture noSize = Texture::painted(0, 5, checker);
    Log::setEchoToStderr(true);
    EXPECT_EQ(wrongSize.size(), glm::vec2(2, 2)); // drawn at the size it was measured at
    EXPECT_TRUE(log.contains(LogLevel::Error, "a 2x2 texture was painted 3x2; left transparent"));
    EXPECT_TRUE(noSize.empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "no painting of a 0x5 texture"));
}

TEST(TextureTest, FromPngDecodesOrReports) {
    std::string error;
    const auto texture = Texture::fromPng(encodePng(checker()), &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->pixels(), checker().pixels);
    EXPECT_FALSE(Texture::fromPng(std::vector<std::uint8_t>{1, 2, 3}, &error));
    // Compares the whole text, so the reason must stand alone in the string.
    EXPECT_EQ(error, "not a PNG image");
}

} // namespace
} // namespace engine
