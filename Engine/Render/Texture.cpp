/*
 * Holds the CPU side of a texture. Each constructor that takes pixels, and through them the solid
 * and PNG factories, ends in setPixels, which either takes over the buffer or leaves the texture
 * empty, so size and byte count agree after it.
 */
#include "Engine/Render/Texture.h"

#include "Engine/Core/Log.h"

namespace engine {

Texture::Texture(Bitmap image, TextureFilter filter, TextureWrap wrap) : filter_(filter), wrap_(wrap) {
    setPixels(image.width, image.height, TextureFormat::Rgba8, std::move(image.pixels));
}

Texture::Texture(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels) {
    setPixels(width, height, format, std::move(pixels));
}

Texture Texture::solid(glm::u8vec4 colour) {
    return Texture(1, 1, TextureFormat::Rgba8, {colour.r, colour.g, colour.b, colour.a});
}

std::optional<Texture> Texture::fromPng(std::span<const std::uint8_t> bytes, std::string* error) {
    auto image = decodePng(bytes, error);
    if (!image) {
        return std::nullopt;
    }
    return Texture(std::move(*image));
}

std::optional<Texture> Texture::fromPngFile(const std::string& path, std::string* error) {
    auto image = loadPngFile(path, error);
    if (!image) {
        return std::nullopt;
    }
    return Texture(std::move(*image));
}

bool Texture::setPixels(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels) {
    const int bpp = format == TextureFormat::Rgba8 ? 4 : 1;
    // The sign tests come first so that a negative size is refused before the casts to size_t
    // could wrap it. A 2x2 Rgba8 image needs exactly 16 bytes; 0x0 with no bytes is accepted and
    // counts as empty.
    const bool sizeOk = width >= 0 && height >= 0 && width <= kMaxImageDimension &&
                        height <= kMaxImageDimension &&
                        pixels.size() == std::size_t(width) * std::size_t(height) * std::size_t(bpp);
    // Raised for rejected input too, because that also changes the contents by clearing them.
    ++version_;
    if (!sizeOk) {
        Log::error("Texture: " + std::to_string(pixels.size()) + " bytes do not make a " +
                   std::to_string(width) + "x" + std::to_string(height) + " texture; left empty");
        width_ = height_ = 0;
        pixels_.clear();
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    pixels_ = std::move(pixels);
    return true;
}

} // namespace engine
