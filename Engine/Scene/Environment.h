#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Render/FrameSettings.h"

#include <glm/vec4.hpp>

namespace engine {

// The look of a scene's world: sky gradient, distance fog, the sun and the colour behind
// everything. The environment enabled last is the one drawn (see SceneRegistry); without any,
// the SceneRenderer's own defaults apply. A scene builder adds one and sets it for its world.
class Environment : public Component {
public:
    Sky sky;
    Fog fog;
    DirectionalLight light;
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f};
    float shadowGroundY = 0.0f; // height blob shadows are laid at

    // Copies everything above into the settings (the camera is left alone).
    void applyTo(FrameSettings& settings) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
