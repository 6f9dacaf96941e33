#pragma once

#include "Engine/Render/Camera.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct DirectionalLight {
    glm::vec3 direction{-0.35f, -1.0f, 0.45f}; // the way the light travels
    glm::vec3 colour{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.42f, 0.45f, 0.5f};
};

// Linear distance fog: none before `start`, full `colour` at `end`.
struct Fog {
    bool enabled = false;
    glm::vec3 colour{0.72f, 0.8f, 0.88f};
    float start = 60.0f;
    float end = 250.0f;
};

// A background gradient by view direction: `ground` below the horizon, `horizon` at it,
// `zenith` straight up.
struct Sky {
    bool enabled = true;
    glm::vec3 zenith{0.22f, 0.45f, 0.82f};
    glm::vec3 horizon{0.72f, 0.8f, 0.88f};
    glm::vec3 ground{0.45f, 0.47f, 0.45f};
    // Downward share of the view direction (its normalised y) from which the scene's own opaque
    // ground hides the sky wherever the camera goes; 0 claims nothing. The sky is not drawn below
    // it, since its pixels there would only be rejected behind the ground.
    float hiddenBelow = 0.0f;
};

struct FrameSettings {
    Camera camera;
    DirectionalLight light;
    Fog fog;
    Sky sky;
    glm::vec4 clearColour{0.0f, 0.0f, 0.0f, 1.0f}; // seen where there is no sky and nothing drawn
    float shadowGroundY = 0.0f;                    // height blob shadows are laid at
    // The 3D scene's resolution as a share of the framebuffer's (0.25..1): below 1 it is drawn
    // off screen and stretched over the framebuffer; the UI is drawn at full resolution.
    float renderScale = 1.0f;
    // Meshes whose bounding radius is less than this share of their distance are not drawn.
    float detailCull = 0.0f;
    // Meshes wholly beyond the fog's end (which it paints in its colour) are not drawn, so what
    // lies behind them (the sky) shows there instead.
    bool cullBeyondFog = false;
};

} // namespace engine
