#pragma once

namespace engine {

// What the last frame drew.
struct FrameStats {
    int drawCalls = 0;
    int meshBatches = 0;   // instanced mesh draws (opaque and transparent)
    int meshInstances = 0; // meshes drawn
    int culledMeshes = 0;  // meshes submitted but outside the view, hidden by the fog or too small
    int triangles = 0;     // mesh triangles drawn
    int lines = 0;
    int particles = 0;
    int shadows = 0;
    int uiBatches = 0;
    int uiQuads = 0; // including glyphs
    // The size the 3D scene was drawn at (FrameSettings::renderScale of the framebuffer).
    int sceneWidth = 0;
    int sceneHeight = 0;
    // What the frame cleared before drawing (FrameClear).
    bool depthCleared = false;
    bool colourCleared = false;
};

} // namespace engine
