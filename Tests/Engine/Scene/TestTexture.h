#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class Texture;
}

namespace engine::test {

// A solid texture of that size. Made in its own file: the renderer's Image (included by
// Texture.h) and the UI's Image component share a name, so UI tests cannot include Texture.h.
std::shared_ptr<const Texture> solidTexture(int width, int height, std::uint8_t r, std::uint8_t g,
                                            std::uint8_t b, std::uint8_t a = 255);

} // namespace engine::test
