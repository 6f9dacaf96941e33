/*
 * Holds images as rows of four-byte RGBA pixels and converts them to and from PNG, in memory or in
 * files. The file functions wrap the memory ones and add the path to the reason for most failures.
 * Failure shows as false, an empty optional or an empty byte vector; a caller that wants no reason
 * passes a null error pointer.
 */
#include "Engine/Render/Bitmap.h"

#include "Engine/Render/ImageCodec.h"

#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

bool fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    }
    return false;
}

} // namespace

// A zero or negative side gives no pixels, though width and height keep the values passed. The
// sides are widened before multiplying, so 50000 by 50000 does not overflow int.
Bitmap::Bitmap(int w, int h, glm::u8vec4 fill) : width(w), height(h) {
    const std::size_t count = w > 0 && h > 0 ? std::size_t(w) * std::size_t(h) : 0;
    pixels.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(&pixels[i * 4], &fill, 4);
    }
}

// Outside the image the result is transparent black. Inside, with width 10, pixel (3, 2) starts at
// byte (2 * 10 + 3) * 4 = 92.
glm::u8vec4 Bitmap::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return {0, 0, 0, 0};
    }
    const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Writes outside the image are ignored, so callers may draw across the edges.
void Bitmap::set(int x, int y, glm::u8vec4 colour) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string* error) {
    ImageLimits limits;
    limits.allowJpeg = false;
    ImageDecodeResult decoded = decodeImage(bytes, limits);
    if (!decoded) {
        fail(error, std::move(decoded.reason));
        return std::nullopt;
    }
    return std::move(decoded.image);
}

std::optional<Bitmap> loadPngFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fail(error, "cannot open " + path);
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the conversion to an unsigned size.
    // The limit is applied before the buffer is allocated.
    if (size < 0 || std::size_t(size) > kMaxEncodedImageBytes) {
        fail(error, path + ": image file too large");
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        fail(error, "cannot read " + path);
        return std::nullopt;
    }
    std::string reason;
    auto image = decodePng(bytes, &reason);
    if (!image) {
        fail(error, path + ": " + reason);
    }
    return image;
}

std::vector<std::uint8_t> encodePng(const Bitmap& image) {
    std::vector<std::uint8_t> out;
    // The pixel count is checked against the sides because the PNG writer reads width * height * 4
    // bytes on trust.
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
        return out;
    }
    auto append = [](void* context, void* data, int size) {
        auto* target = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        target->insert(target->end(), bytes, bytes + size);
    };
    if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.pixels.data(),
                                image.width * 4)) {
        // Drops partial output, so an empty vector is the one sign of failure.
        out.clear();
    }
    return out;
}

bool writePngFile(const std::string& path, const Bitmap& image, std::string* error) {
    // Encoding comes before opening: the open truncates, and a failed encode thus leaves an
    // existing file untouched.
    const std::vector<std::uint8_t> bytes = encodePng(image);
    if (bytes.empty()) {
        return fail(error, "cannot encode an empty image as PNG");
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        return fail(error, "cannot write " + path);
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so a write error such as a full disk may show only in
    // the test after it.
    out.close();
    if (!out) {
        return fail(error, "cannot write " + path);
    }
    return true;
}

} // namespace engine
