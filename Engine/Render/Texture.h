#pragma once

#include "Engine/Render/Bitmap.h"
#include "Engine/Render/GpuResources.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat : std::uint8_t { Rgba8, R8 };
enum class TextureFilter : std::uint8_t { Nearest, Linear, Mipmapped };
enum class TextureWrap : std::uint8_t { Clamp, Repeat, MirroredRepeat };

// Pixels on the CPU plus sampling settings; the renderer uploads on first use and after changes.
// Rows go top to bottom, so uv (0, 0) is the top-left pixel of the image.
class Texture {
public:
    Texture() = default;
    explicit Texture(Bitmap image, TextureFilter filter = TextureFilter::Linear,
                     TextureWrap wrap = TextureWrap::Clamp);
    // pixels: width * height * bytesPerPixel bytes, rows top to bottom. A size mismatch leaves
    // the texture empty and logs an error.
    Texture(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels);

    static Texture solid(glm::u8vec4 colour);
    // A width x height RGBA texture whose pixels `paint` gives when they are first needed (read,
    // edited or uploaded): a picture that is only measured, or never shown, is never painted.
    // A painting of another size leaves the texture transparent and logs an error.
    static Texture painted(int width, int height, std::function<Bitmap()> paint,
                           TextureFilter filter = TextureFilter::Linear,
                           TextureWrap wrap = TextureWrap::Clamp);
    static std::optional<Texture> fromPng(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Texture> fromPngFile(const std::string& path, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    glm::vec2 size() const { return {float(width_), float(height_)}; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    const std::vector<std::uint8_t>& pixels() const {
        paintIfDue();
        return pixels_;
    }
    // False while a painted texture's pixels have not been needed yet.
    bool hasPixels() const { return !paint_; }

    // Replaces the pixels (same rules as the constructor). Returns false on a size mismatch.
    bool setPixels(int width, int height, TextureFormat format, std::vector<std::uint8_t> pixels);
    // Direct edit; the texture re-uploads before its next use.
    std::vector<std::uint8_t>& editPixels() {
        paintIfDue();
        ++version_;
        return pixels_;
    }

    TextureFilter filter() const { return filter_; }
    TextureWrap wrap() const { return wrap_; }
    void setFilter(TextureFilter filter) {
        filter_ = filter;
        ++version_;
    }
    void setWrap(TextureWrap wrap) {
        wrap_ = wrap;
        ++version_;
    }

    // Increases with every change; the renderer re-uploads when it differs from the uploaded one.
    std::uint64_t version() const { return version_; }
    GpuTextureName& gpu() const { return gpu_; }

private:
    void paintIfDue() const {
        if (paint_) {
            paintNow();
        }
    }
    void paintNow() const;

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::Rgba8;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Clamp;
    mutable std::vector<std::uint8_t> pixels_; // painted on first need (see painted())
    mutable std::function<Bitmap()> paint_;    // set until then
    std::uint64_t version_ = 1;
    mutable GpuTextureName gpu_;
};

} // namespace engine
