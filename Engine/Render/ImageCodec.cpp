#include "Engine/Render/ImageCodec.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

ImageDecodeResult failure(ImageFormat format, ImageError error, std::string reason) {
    ImageDecodeResult r;
    r.format = format;
    r.error = error;
    r.reason = std::move(reason);
    return r;
}

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::uint8_t (&prefix)[N]) {
    return bytes.size() >= N && std::memcmp(bytes.data(), prefix, N) == 0;
}

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | p[i];
    }
    return v;
}

// The size a header announces, read without the decoder (which refuses very large sizes with
// the same words as damage): PNG's IHDR, JPEG's start-of-frame. False when none is found.
bool announcedSize(std::span<const std::uint8_t> b, ImageFormat format, std::uint32_t& w, std::uint32_t& h) {
    if (format == ImageFormat::Png) {
        if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
            return false;
        }
        w = bigEndian(b.data() + 16, 4);
        h = bigEndian(b.data() + 20, 4);
        return true;
    }
    // JPEG: segments after the start-of-image marker, each 0xFF, a code and a 16-bit length.
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) {
            return false;
        }
        const std::uint8_t code = b[i + 1];
        if (code == 0xFF) { // fill byte
            ++i;
            continue;
        }
        const std::size_t length = bigEndian(b.data() + i + 2, 2);
        const bool startOfFrame =
            code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (startOfFrame) {
            if (length < 7 || i + 9 > b.size()) {
                return false;
            }
            h = bigEndian(b.data() + i + 5, 2);
            w = bigEndian(b.data() + i + 7, 2);
            return true;
        }
        if (code == 0xD9 || code == 0xDA || length < 2) { // end of image, start of scan: no frame
            return false;
        }
        i += 2 + length;
    }
    return false;
}

// Every PNG chunk up to the end marker lies within the data. stb trusts a chunk's declared length
// and grows its buffer to it before reading, so a few hundred bytes could otherwise make it ask
// for gigabytes.
bool pngChunksFit(std::span<const std::uint8_t> b) {
    std::size_t i = sizeof kPngSignature;
    while (i + 8 <= b.size()) {
        const std::uint64_t length = bigEndian(b.data() + i, 4);
        const bool end = std::memcmp(b.data() + i + 4, "IEND", 4) == 0;
        if (i + 12 + length > b.size()) {
            return false; // length, type, data and checksum must all be there
        }
        if (end) {
            return true;
        }
        i += 12 + static_cast<std::size_t>(length);
    }
    return i == b.size(); // ends between chunks (no end marker): stb judges the rest
}

// Every Huffman table in the JPEG's header segments fits its segment and has at most 256 codes.
// stb builds each table into a fixed 257-entry array from the 16 code counts without checking
// their sum, so one hostile table would write past it.
bool jpegTablesFit(std::span<const std::uint8_t> b) {
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) {
            return true; // not a segment: stb judges the rest
        }
        const std::uint8_t code = b[i + 1];
        if (code == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (code == 0xD9 || code == 0xDA) { // end of image, start of scan: the header is over
            return true;
        }
        const std::size_t length = bigEndian(b.data() + i + 2, 2);
        if (length < 2) {
            return true;
        }
        if (code == 0xC4) { // define Huffman tables: class and id, 16 counts, then the codes
            const std::size_t end = std::min(i + 2 + length, b.size());
            std::size_t t = i + 4;
            while (t < end) {
                if (t + 17 > end) {
                    return false;
                }
                std::size_t codes = 0;
                for (std::size_t k = 0; k < 16; ++k) {
                    codes += b[t + 1 + k];
                }
                if (codes > 256 || t + 17 + codes > end) {
                    return false;
                }
                t += 17 + codes;
            }
        }
        i += 2 + length;
    }
    return true;
}

// stb's own words, as one line: some of its messages carry line breaks, and a reason goes into
// a single log line.
std::string failureReason() {
    const char* why = stbi_failure_reason();
    std::string line;
    for (const char* c = why ? why : ""; *c; ++c) {
        const bool blank = static_cast<unsigned char>(*c) <= ' ' || *c == 0x7f;
        if (!blank) {
            line += *c;
        } else if (!line.empty() && line.back() != ' ') {
            line += ' ';
        }
    }
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line.empty() ? "unknown reason" : line;
}

} // namespace

std::string_view imageFormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Jpeg:
        return "JPEG";
    case ImageFormat::Unknown:
        break;
    }
    return "unknown";
}

ImageFormat sniffImageFormat(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, kPngSignature)) {
        return ImageFormat::Png;
    }
    if (startsWith(bytes, kJpegSignature)) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

ImageDecodeResult decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (bytes.size() > limits.maxEncodedBytes || bytes.size() > std::size_t(INT_MAX)) {
        return failure(ImageFormat::Unknown, ImageError::TooManyBytes,
                       "image data too large (" + std::to_string(bytes.size()) + " bytes, at most " +
                           std::to_string(limits.maxEncodedBytes) + ")");
    }
    const ImageFormat format = sniffImageFormat(bytes);
    if (format == ImageFormat::Unknown || (format == ImageFormat::Jpeg && !limits.allowJpeg)) {
        return failure(format, ImageError::NotAnImage,
                       limits.allowJpeg ? "not a PNG or JPEG image" : "not a PNG image");
    }
    const std::string name(imageFormatName(format));
    std::uint32_t aw = 0, ah = 0;
    if (!announcedSize(bytes, format, aw, ah)) {
        return failure(format, ImageError::Damaged, "damaged " + name + " image (no size in its header)");
    }
    const std::string size = std::to_string(aw) + "x" + std::to_string(ah);
    if (aw == 0 || ah == 0) {
        return failure(format, ImageError::Damaged,
                       "damaged " + name + " image (announces " + size + " pixels)");
    }
    if (aw > std::uint32_t(limits.maxWidth) || ah > std::uint32_t(limits.maxHeight)) {
        return failure(format, ImageError::TooLarge,
                       name + " image " + size + " exceeds " + std::to_string(limits.maxWidth) + "x" +
                           std::to_string(limits.maxHeight));
    }
    if (format == ImageFormat::Png && !pngChunksFit(bytes)) {
        return failure(format, ImageError::Damaged,
                       "damaged PNG image (a chunk runs past the end of the data)");
    }
    if (format == ImageFormat::Jpeg && !jpegTablesFit(bytes)) {
        return failure(format, ImageError::Damaged, "damaged JPEG image (a Huffman table does not fit)");
    }
    const auto length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) || std::uint32_t(w) != aw ||
        std::uint32_t(h) != ah) {
        return failure(format, ImageError::Damaged, "damaged " + name + " image (" + failureReason() + ")");
    }
    int dw = 0, dh = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), length, &dw, &dh, &channels, 4);
    if (!data) {
        return failure(format, ImageError::Damaged, "damaged " + name + " image (" + failureReason() + ")");
    }
    if (dw != w || dh != h) { // the header said one thing, the decoder found another
        stbi_image_free(data);
        return failure(format, ImageError::Damaged, "damaged " + name + " image (inconsistent size)");
    }
    ImageDecodeResult r;
    r.format = format;
    r.image.emplace();
    r.image->width = w;
    r.image->height = h;
    r.image->pixels.assign(data, data + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(data);
    return r;
}

} // namespace engine
