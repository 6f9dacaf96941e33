#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

#include <glm/glm.hpp>

#include <optional>

namespace engine {

struct Camera;

// A camera in the scene: its object's transform is the eye (looking along local +z, local +x
// on the right of the picture). The enabled camera tagged "MainCamera" (or else the first one
// enabled) is the main camera; enabled cameras are listed in the runtime's SceneRegistry, so
// main() costs a look at those few and no walk over the scene.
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
    // What the camera draws with: projectionMatrix when set, else perspective(aspect).
    glm::mat4 projection(float aspect) const { return projectionMatrix.value_or(perspective(aspect)); }
    void resetProjectionMatrix() { projectionMatrix.reset(); }

    // The renderer's camera for this one at its object's current world pose.
    Camera renderCamera() const;

    static SceneCamera* main();

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
