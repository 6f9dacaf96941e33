#pragma once

#include "Engine/Render/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

enum class ImageFormat : std::uint8_t { Unknown, Png, Jpeg };

std::string_view imageFormatName(ImageFormat format); // "PNG", "JPEG", "unknown"

// The format the first bytes announce (PNG signature, JPEG start-of-image marker).
ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes);

// What a decode may accept. Everything is checked before a pixel is decoded: the encoded size,
// the format, then the dimensions the header announces.
struct ImageLimits {
    int maxWidth = kMaxImageDimension;
    int maxHeight = kMaxImageDimension;
    std::size_t maxEncodedBytes = kMaxEncodedImageBytes;
    bool allowJpeg = true;
};

enum class ImageError : std::uint8_t {
    None,
    TooManyBytes, // the encoded data is over maxEncodedBytes
    NotAnImage,   // no accepted format's signature (empty data included)
    TooLarge,     // the header announces more than maxWidth x maxHeight, or nothing at all
    Damaged,      // the header or the pixel data can't be read
};

// Pixels, or why there are none: a one-line reason meant for the log.
struct ImageDecodeResult {
    std::optional<Bitmap> image;
    ImageFormat format = ImageFormat::Unknown;
    ImageError error = ImageError::None;
    std::string reason;

    explicit operator bool() const { return image.has_value(); }
};

// Decodes PNG (and, when allowed, JPEG) bytes into RGBA8 under `limits`. A pure function: no
// log, no global state of its own, any bytes in.
ImageDecodeResult decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

} // namespace engine
