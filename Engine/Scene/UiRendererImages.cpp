// UiRenderer's image conversion, kept apart from the renderer's headers (Texture.h included):
// the UI's Image component and the renderer's Image bitmap share a name.
#include "Engine/Scene/UiRenderer.h"

#include "Engine/UI/Image.h"

namespace engine {

UiQuad UiRenderer::imageQuad(const UiDrawItem& item) {
    const Image& image = *item.image;
    UiQuad quad;
    quad.rect = image.drawRect(item.screenRect);
    quad.colour = item.colour;
    quad.fillAmount = image.drawnFill();
    if (const Sprite* sprite = image.activeSprite(); sprite && sprite->texture) {
        quad.texture = sprite->texture.get();
        quad.sprite = sprite->rect;
        if (image.type() == ImageType::Sliced) {
            quad.border = sprite->border;
            quad.borderScale = item.placement.scale();
        }
    }
    return quad;
}

} // namespace engine
