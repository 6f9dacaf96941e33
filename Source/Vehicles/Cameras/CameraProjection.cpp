/*
 * Builds the camera's projection once at start, from the screen size at that moment, and stores it
 * mirrored; a later change of size is not picked up here.
 */
#include "Source/Vehicles/Cameras/CameraProjection.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneCamera.h"

namespace velkora {

void CameraProjection::start() {
    cameraComponent = getComponent<engine::SceneCamera>();
    if (!cameraComponent) {
        engine::Log::error("Camera component is null");
        return;
    }
    const engine::Runtime& rt = runtime();
    // The casts keep the fraction, so 1920 by 1080 gives about 1.78, and a zero height yields 0
    // instead of a division by zero.
    const float aspect = rt.screenHeight() > 0
                             ? static_cast<float>(rt.screenWidth()) / static_cast<float>(rt.screenHeight())
                             : 0.0f;
    cameraComponent->projectionMatrix = engine::Camera::mirroredX(cameraComponent->projection(aspect));
}

} // namespace velkora
