#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {

// A camera in the scene: its object's transform is the eye (looking along local +z). The
// enabled camera tagged "MainCamera" (or else the first enabled one) is the main camera.
class SceneCamera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int depth = 0; // cameras are drawn in increasing depth
    // Replaces the perspective projection (a mirrored one, for instance).
    std::optional<glm::mat4> projectionMatrix;

    // Perspective projection for an aspect ratio (GL clip space).
    glm::mat4 perspective(float aspect) const;
    void resetProjectionMatrix() { projectionMatrix.reset(); }

    static SceneCamera* main();
};

} // namespace engine
