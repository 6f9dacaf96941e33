/*
 * Makes a one-colour texture from a filled bitmap, with nearest filtering so that sampling does
 * not blend neighbouring texels.
 */
#include "Tests/Engine/Scene/TestTexture.h"

#include "Engine/Render/Texture.h"

namespace engine::test {

std::shared_ptr<const Texture> solidTexture(int width, int height, std::uint8_t r, std::uint8_t g,
                                            std::uint8_t b, std::uint8_t a) {
    return std::make_shared<Texture>(Bitmap(width, height, {r, g, b, a}), TextureFilter::Nearest);
}

} // namespace engine::test
