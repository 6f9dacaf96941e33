#pragma once

#include <glm/vec2.hpp>

#include <string_view>

namespace engine {

// What a frame into one target (the window's framebuffer, or the off-screen scene) has to clear.
//
// A software rasteriser clears pixel by pixel, each buffer a pass as dear as drawing a flat
// screenful, and its buffers keep their contents from frame to frame. There, alternate frames
// draw into the two halves of the depth range, nearer being smaller in the lower half and greater
// in the upper one, with a gap between them. A frame that sets every pixel (opaque meshes where
// they are, the sky, which then writes its far depth, everywhere else) leaves only depths of its
// own half, all behind the next frame's, so that frame clears neither the depth nor the colour. A
// frame that may leave pixels unset clears both, the depth to the gap, which lies behind both
// halves.
//
// Elsewhere (a GPU clears for next to nothing, and what a swap leaves in the buffers is
// undefined) every frame clears both over the whole depth range.
class FrameClear {
public:
    struct Plan {
        bool depth = true;  // clear the depth, to clearDepth
        bool colour = true; // clear the colour
        float clearDepth = 1.0f;
        // The depth range this frame maps its near and far planes to, and whether nearer is
        // greater in it (the depth tests then compare the other way round).
        float nearDepth = 0.0f;
        float farDepth = 1.0f;
        bool nearerIsGreater = false;
    };

    // Where the lower half ends and the upper one begins; the gap between them is far more than
    // the depth buffer's resolution, so a depth cleared to its middle is behind both for certain.
    static constexpr float kLowerFar = 0.49f;
    static constexpr float kGap = 0.5f;
    static constexpr float kUpperFar = 0.51f;

    // Whether the renderer of that name (GL_RENDERER) keeps its buffers between frames.
    static bool keepsBuffers(std::string_view rendererName);

    // At the start of each frame into the target. `keeps`: keepsBuffers of the renderer;
    // `covered`: this frame sets every pixel.
    Plan next(glm::ivec2 size, bool keeps, bool covered);

private:
    glm::ivec2 size_{0};
    bool halves_ = false; // the last frame into this target was drawn in a half, at size_
    bool upper_ = false;  // in the upper one
};

} // namespace engine
