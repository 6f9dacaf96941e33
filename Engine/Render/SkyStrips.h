#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The sky is drawn as horizontal strips across the screen, bottom (row 0) to top (row kCount),
// each row's colour worked out at its two ends from the view direction there: `ground` from
// kGroundFrom below the horizon downwards, blending to `horizon` at it and to `zenith` above.
// Strips whose four corners are all in the plain ground colour are left out where the frame is
// cleared to that colour, so they would only cost their pixels. So are strips wholly below the
// scene's `Sky::hiddenBelow`, where its ground covers them.
struct SkyStrips {
    static constexpr int kCount = 48; // enough that the gradient's curve near the horizon stays smooth
    // Downward share of the view direction (its normalised y) from which the sky is all ground.
    static constexpr float kGroundFrom = 0.25f;

    int first = 0; // first strip to draw
    int count = 0; // strips to draw from `first` (0: none, the clear shows the ground colour)

    // For the camera at `eye` whose inverse view-projection is given; `hiddenBelow` as the sky's.
    // Without `groundCleared` (the frame is not cleared to the ground colour) every strip that the
    // scene's ground does not hide is drawn.
    static SkyStrips toDraw(const glm::mat4& inverseViewProjection, const glm::vec3& eye,
                            float hiddenBelow = 0.0f, bool groundCleared = true);
};

} // namespace engine
