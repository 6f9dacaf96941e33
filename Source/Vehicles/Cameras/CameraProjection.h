#pragma once

#include "Source/Utilities/CustomMono.h"

namespace engine {
class SceneCamera;
}

namespace velkora {

// Mirrors its camera's picture left to right, once, at start.
class CameraProjection : public CustomMono {
public:
    engine::SceneCamera* cameraComponent = nullptr; // on the same object

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;
};

} // namespace velkora
