// Downloaded images: any bytes decode under the caps or are refused with a one-line reason,
// never both; a decoded picture has exactly its announced pixels, within the caps, and survives a
// PNG round trip (the cache's form) unchanged.
#include "Engine/Render/ImageCodec.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Small caps keep each run fast; the checks are the same at any size.
    engine::ImageLimits limits;
    limits.maxWidth = 512;
    limits.maxHeight = 512;
    limits.maxEncodedBytes = 1u << 20;
    const std::span<const std::uint8_t> bytes(data, size);
    const engine::ImageDecodeResult result = engine::decodeImage(bytes, limits);

    if (!result) {
        FUZZ_CHECK(result.error != engine::ImageError::None);
        FUZZ_CHECK(!result.reason.empty() && result.reason.find('\n') == std::string::npos);
        if (size == 0) {
            FUZZ_CHECK(result.error == engine::ImageError::NotAnImage);
        }
        return 0;
    }
    FUZZ_CHECK(result.error == engine::ImageError::None);
    const engine::Bitmap& image = *result.image;
    FUZZ_CHECK(image.width > 0 && image.width <= limits.maxWidth);
    FUZZ_CHECK(image.height > 0 && image.height <= limits.maxHeight);
    FUZZ_CHECK(image.pixels.size() == static_cast<std::size_t>(image.width) * image.height * 4);
    FUZZ_CHECK(result.format == engine::sniffImageFormat(bytes));

    const std::vector<std::uint8_t> png = engine::encodePng(image);
    const engine::ImageDecodeResult again = engine::decodeImage(png, engine::ImageLimits{});
    FUZZ_CHECK(again && again.format == engine::ImageFormat::Png);
    FUZZ_CHECK(again.image->width == image.width && again.image->height == image.height);
    FUZZ_CHECK(again.image->pixels == image.pixels);
    return 0;
}

// The decoder itself, compiled into this target with the fuzzer's instrumentation: its
// definitions stand in for the shared library's, so the fuzzer sees its branches too. stb copies
// zero bytes from or to a null buffer (an empty first pixel chunk), harmless but flagged by the
// null-argument check; that one check is off for its code.
#pragma clang attribute push(__attribute__((no_sanitize("nonnull-attribute"))), apply_to = function)
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma clang attribute pop
