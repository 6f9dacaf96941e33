/*
 * Turns the component's lens fields and its object's world pose into matrices or a renderer
 * Camera, and finds the main camera through the current runtime's SceneRegistry.
 */
#include "Engine/Scene/SceneCamera.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 SceneCamera::perspective(float aspect) const {
    // A zero, negative or NaN aspect falls back to 16:9, so the projection never divides by it.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 16.0f / 9.0f, nearClipPlane,
                            farClipPlane);
}

// Leaves the aspect unset, as it depends on the framebuffer; SceneRenderer::frameSettings fills it
// in afterwards.
Camera SceneCamera::renderCamera() const {
    Camera camera;
    const Transform& t = transform();
    camera.view = Camera::viewFromPose(t.position(), t.rotation());
    camera.fieldOfView = fieldOfView;
    camera.nearPlane = nearClipPlane;
    camera.farPlane = farClipPlane;
    camera.projectionOverride = projectionMatrix;
    return camera;
}

SceneCamera* SceneCamera::main() {
    if (!Runtime::hasCurrent()) {
        return nullptr;
    }
    const auto* registry = Runtime::current().findSystem<SceneRegistry>();
    return registry ? registry->mainCamera() : nullptr;
}

void SceneCamera::onEnable() {
    runtime().system<SceneRegistry>().add(*this);
}

void SceneCamera::onDisable() {
    if (auto* registry = runtime().findSystem<SceneRegistry>()) {
        registry->remove(*this);
    }
}

} // namespace engine
