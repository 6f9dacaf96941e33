#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Decoded images larger than this in either dimension are refused before decoding.
inline constexpr int kMaxImageDimension = 4096;
// Encoded files larger than this are refused before decoding.
inline constexpr std::size_t kMaxEncodedImageBytes = 64u << 20;

// RGBA8 pixels, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h, glm::u8vec4 fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 at(int x, int y) const;
    void set(int x, int y, glm::u8vec4 colour);
};

// PNG only (decodeImage in ImageCodec.h takes JPEG and other limits too). Refuses other formats,
// damaged data and images over kMaxImageDimension, with a one-line reason in *error.
std::optional<Bitmap> decodePng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<Bitmap> loadPngFile(const std::string& path, std::string* error = nullptr);
// Empty vector when the image is empty.
std::vector<std::uint8_t> encodePng(const Bitmap& image);
bool writePngFile(const std::string& path, const Bitmap& image, std::string* error = nullptr);

} // namespace engine
