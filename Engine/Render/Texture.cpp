/*
 * Fills a texture from a bitmap, raw bytes, a PNG or a deferred painting, and refuses sizes that
 * do not fit. All but the deferred kind end in setPixels, which checks the byte count and raises
 * the version. A deferred painting only stores its size and callback; paintNow runs the callback
 * when the pixels are first read or edited.
 */
#include "Engine/Render/Texture.h"

#include "Engine/Core/Log.h"

#include <utility>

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

Texture Texture::painted(int width, int height, std::function<Bitmap()> paint, TextureFilter filter,
                         TextureWrap wrap) {
    Texture texture;
    texture.filter_ = filter;
    texture.wrap_ = wrap;
    // The texture returned here is empty and holds no callback, so hasPixels() is already true for
    // it.
    if (width <= 0 || height <= 0 || width > kMaxImageDimension || height > kMaxImageDimension || !paint) {
        Log::error("Texture: no painting of a " + std::to_string(width) + "x" + std::to_string(height) +
                   " texture; left empty");
        return texture;
    }
    texture.width_ = width;
    texture.height_ = height;
    texture.paint_ = std::move(paint);
    return texture;
}

void Texture::paintNow() const {
    // Taken out before it runs, so the painting happens once and a read of this texture from
    // inside the callback does not start it again.
    const std::function<Bitmap()> paint = std::exchange(paint_, nullptr);
    Bitmap image = paint();
    const std::size_t bytes = std::size_t(width_) * std::size_t(height_) * 4;
    if (image.width != width_ || image.height != height_ || image.pixels.size() != bytes) {
        Log::error("Texture: a " + std::to_string(width_) + "x" + std::to_string(height_) +
                   " texture was painted " + std::to_string(image.width) + "x" +
                   std::to_string(image.height) + "; left transparent");
        // Width and height stay as announced, so sizes measured before the painting still hold.
        pixels_.assign(bytes, 0);
        return;
    }
    pixels_ = std::move(image.pixels);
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
    // A 2x3 image needs 24 bytes as Rgba8 and 6 as R8; 0x0 with no bytes passes. The range tests
    // come first, so a negative size is not cast to size_t.
    const bool sizeOk = width >= 0 && height >= 0 && width <= kMaxImageDimension &&
                        height <= kMaxImageDimension &&
                        pixels.size() == std::size_t(width) * std::size_t(height) * std::size_t(bpp);
    // Raised on failure too, because the old pixels are dropped either way.
    ++version_;
    paint_ = nullptr; // replaced before it was painted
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
