/*
 * Measures a sprite by its cut rectangle when that has area, otherwise by its whole texture.
 */
#include "Engine/UI/Sprite.h"

#include "Engine/Render/Texture.h"

namespace engine {

glm::vec2 Sprite::size() const {
    if (rect.width > 0.0f && rect.height > 0.0f) {
        return {rect.width, rect.height};
    }
    return texture ? texture->size() : glm::vec2(0.0f);
}

} // namespace engine
