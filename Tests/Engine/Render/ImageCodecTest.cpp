/*
 * Checks decodeImage on sound PNG and JPEG data and on data it has to refuse. Small helpers build
 * the inputs: a gradient bitmap, a JPEG encoder, and a PNG whose header is altered after encoding.
 * Three byte tables hold malformed files that are kept as they are. The refusals run through one
 * table that names the expected error kind and part of the reason, and also require the reason to
 * stay on a single line.
 */
#include "Engine/Render/ImageCodec.h"

#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Each channel steps by 16, so pixels differ from their neighbours as long as a side has at most
// 16 pixels: x = 15 gives 240, while x = 16 would wrap round to 0.
Bitmap gradient(int w, int h) {
    Bitmap image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.set(x, y, {std::uint8_t(x * 16), std::uint8_t(y * 16), 128, 255});
        }
    }
    return image;
}

std::vector<std::uint8_t> encodeJpeg(const Bitmap& image) {
    std::vector<std::uint8_t> out;
    // stb hands over the encoded data in pieces, so each call appends to the vector behind the
    // context pointer. The lambda captures nothing, which lets it convert to the plain function
    // pointer stb takes.
    auto append = [](void* context, void* data, int size) {
        auto* target = static_cast<std::vector<std::uint8_t>*>(context);
        target->insert(target->end(), static_cast<std::uint8_t*>(data),
                       static_cast<std::uint8_t*>(data) + size);
    };
    // Four channels are passed in, but JPEG has no alpha, so that channel is lost. Quality 90 is
    // still lossy, so colours may come back slightly changed.
    stbi_write_jpg_to_func(append, &out, image.width, image.height, 4, image.pixels.data(), 90);
    return out;
}

// A PNG whose header announces w x h over the pixel data of a small image.
std::vector<std::uint8_t> pngAnnouncing(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> png = encodePng(gradient(2, 2));
    for (int i = 0; i < 4; ++i) {
        // In a PNG the width takes bytes 16 to 19 and the height 20 to 23, highest byte first:
        // 30000 is 0x7530 and becomes 00 00 75 30. The header's own checksum is left as it was,
        // yet the cases below expect a reason that speaks of the size.
        png[16 + i] = std::uint8_t(w >> (24 - 8 * i));
        png[20 + i] = std::uint8_t(h >> (24 - 8 * i));
    }
    return png;
}

// A 5 x 1 PNG followed by a chunk stb does not know, whose failure message has line breaks.
const std::vector<std::uint8_t> kUnknownChunk = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x33,
    0x95, 0x3b, 0x2f, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60,
    0x50, 0xb5, 0xca, 0x9f, 0x02, 0x00, 0x02, 0xea, 0x01, 0x73, 0xd3, 0xe1, 0xcc, 0xc2, 0x00,
    0x00, 0x00, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x42, 0x60, 0x82};

// 116 bytes whose last chunk declares about 2 GB: the decoder must not believe it.
const std::vector<std::uint8_t> kChunkPastTheEnd = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x33, 0x95, 0x3b, 0x6f, 0x00,
    0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x50, 0xf5, 0xca, 0x9f, 0x02, 0x00,
    0x02, 0xea, 0x01, 0x73, 0xd3, 0xe1, 0xcc, 0xc2, 0x00, 0x00, 0x00, 0x00, 0x33, 0x95, 0x3b, 0x2f, 0x00,
    0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x78, 0x9c, 0x63,
    0x60, 0x50, 0xf5, 0xca, 0x9f, 0x02, 0x00, 0x02, 0xea, 0x01, 0x73, 0xd3, 0xe1, 0xcc, 0xc2, 0x00, 0x7a,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x00, 0x7a, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0x82};

// A JPEG header whose Huffman table counts more than 256 codes (stb would write past its table).
const std::vector<std::uint8_t> kHuffmanOverflow = {
    0xff, 0xd8, 0xff, 0xc4, 0x00, 0x02, 0xff, 0xc4, 0x00, 0x02, 0xff, 0xc4, 0x00, 0x09, 0x00, 0x02, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xc4, 0x00, 0x02,
    0xff, 0xc4, 0x00, 0x02, 0xff, 0xc4, 0x00, 0x02, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
    0xff, 0xff, 0xff, 0xff, 0xff, 0xc6, 0xff, 0xff, 0x86, 0x00, 0xf2, 0x01, 0xdf, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xff, 0xc4, 0x00, 0x02, 0xff, 0xc4, 0x00, 0xc4, 0x00, 0xc4};

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(ImageCodecTest, DecodesPngAndJpegIntoRgba) {
    const Bitmap original = gradient(8, 4);
    const ImageDecodeResult png = decodeImage(encodePng(original));
    ASSERT_TRUE(png) << png.reason;
    EXPECT_EQ(png.format, ImageFormat::Png);
    // PNG is lossless, so every byte must come back.
    EXPECT_EQ(png.image->pixels, original.pixels);

    const ImageDecodeResult jpeg = decodeImage(encodeJpeg(original));
    ASSERT_TRUE(jpeg) << jpeg.reason;
    EXPECT_EQ(jpeg.format, ImageFormat::Jpeg);
    EXPECT_EQ(jpeg.image->width, 8);
    EXPECT_EQ(jpeg.image->height, 4);
    // For the JPEG only the shape is compared. The result has four bytes per pixel, 8 * 4 * 4 =
    // 128, even though the file holds no alpha.
    EXPECT_EQ(jpeg.image->pixels.size(), 8u * 4u * 4u);
}

TEST(ImageCodecTest, RefusesWhatTheLimitsOrTheBytesDoNotAllow) {
    const std::vector<std::uint8_t> good = encodePng(gradient(8, 4));
    // The last 12 bytes of a PNG are its IEND chunk: length, type and checksum of 4 bytes each.
    // The pixel data before it is whole, and the missing end alone must cause the refusal.
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + std::ptrdiff_t(good.size() - 12));
    // 33 bytes are the 8 of the signature and the 25 of the IHDR chunk: 4 for the length, 4 for
    // the type, 13 of content and 4 of checksum.
    const std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 33);
    ImageLimits small;
    // The 8 x 4 test image breaks only the width limit, because its height of 4 is exactly what is
    // allowed.
    small.maxWidth = 4;
    small.maxHeight = 4;
    ImageLimits fewBytes;
    // One byte less than the image has, so the cap is missed by the smallest possible amount.
    fewBytes.maxEncodedBytes = good.size() - 1;
    ImageLimits pngOnly;
    pngOnly.allowJpeg = false;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        ImageLimits limits;
        ImageError error;
        const char* reason;
    };
    // Empty braces for the limits mean the defaults, which the expected reasons show to be 4096 x
    // 4096; a width of 4097 is the first one refused. A height of zero counts as damage, not as a
    // size problem.
    const Case cases[] = {
        {"empty", {}, {}, ImageError::NotAnImage, "not a PNG or JPEG image"},
        {"text",
         bytesOf("<html>404 Not Found</html>"),
         {},
         ImageError::NotAnImage,
         "not a PNG or JPEG image"},
        {"30000 x 30000 header",
         pngAnnouncing(30000, 30000),
         {},
         ImageError::TooLarge,
         "PNG image 30000x30000 exceeds 4096x4096"},
        {"one pixel over the width", pngAnnouncing(4097, 1), {}, ImageError::TooLarge, "exceeds 4096x4096"},
        {"zero height",
         pngAnnouncing(2, 0),
         {},
         ImageError::Damaged,
         "damaged PNG image (announces 2x0 pixels)"},
        {"JPEG over the cap", encodeJpeg(gradient(8, 4)), small, ImageError::TooLarge,
         "JPEG image 8x4 exceeds 4x4"},
        {"caller's caps", good, small, ImageError::TooLarge, "PNG image 8x4 exceeds 4x4"},
        {"caller's byte cap", good, fewBytes, ImageError::TooManyBytes, "image data too large"},
        {"JPEG not allowed", encodeJpeg(gradient(2, 2)), pngOnly, ImageError::NotAnImage, "not a PNG image"},
        {"truncated pixel data", truncated, {}, ImageError::Damaged, "damaged PNG image"},
        {"header without pixel data", headerOnly, {}, ImageError::Damaged, "damaged PNG image"},
        {"a chunk longer than the data",
         kChunkPastTheEnd,
         {},
         ImageError::Damaged,
         "a chunk runs past the end"},
        {"a Huffman table of more than 256 codes",
         kHuffmanOverflow,
         {},
         ImageError::Damaged,
         "a Huffman table does not fit"},
        {"a chunk stb does not know", kUnknownChunk, {}, ImageError::Damaged, "damaged PNG image"},
        {"signature alone",
         std::vector<std::uint8_t>(good.begin(), good.begin() + 8),
         {},
         ImageError::Damaged,
         "damaged PNG image"},
    };
    for (const Case& c : cases) {
        const ImageDecodeResult r = decodeImage(c.bytes, c.limits);
        EXPECT_FALSE(r) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name << ": " << r.reason;
        // The table gives only a part of each reason, so wording around it may change without
        // breaking the test.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << c.name << ": " << r.reason;
        EXPECT_EQ(r.reason.find_first_of("\r\n"), std::string::npos) << c.name << ": one log line";
    }
}

} // namespace
} // namespace engine
