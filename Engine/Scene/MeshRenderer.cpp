/*
 * Lists the renderer in the SceneRegistry while it is enabled and derives its ground shadow from
 * the object's current world transform.
 */
#include "Engine/Scene/MeshRenderer.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Scene/SceneRegistry.h"

#include <cmath>

namespace engine {

BlobShadow MeshRenderer::blobShadow() const {
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    const glm::vec3 right = t.right();
    BlobShadow shadow;
    shadow.position = t.position();
    // Absolute values keep a mirrored object's shadow positive: 2 x 4.5 at scale (-2, 1, 3) gives
    // 4 x 13.5.
    shadow.size = shadowSize * glm::vec2(std::abs(scale.x), std::abs(scale.z));
    shadow.alpha = shadowAlpha;
    // The shadow's across axis follows the object's right vector laid flat.
    shadow.yaw = std::atan2(-right.z, right.x);
    return shadow;
}

void MeshRenderer::onEnable() {
    runtime().system<SceneRegistry>().add(*this);
}

void MeshRenderer::onDisable() {
    if (auto* registry = runtime().findSystem<SceneRegistry>()) {
        registry->remove(*this);
    }
}

} // namespace engine
