#include "Engine/Render/SkyStrips.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <algorithm>

namespace engine {

namespace {

// Whether the view direction through screen point (x, y) in normalised device coordinates
// points down by at least `from` (its normalised y), as the sky's vertex stage works it out. A
// small margin keeps a row that the GPU's rounding could put just above the threshold.
bool below(const glm::mat4& inverse, const glm::vec3& eye, float x, float y, float from) {
    const glm::vec4 far = inverse * glm::vec4(x, y, 1.0f, 1.0f);
    if (far.w == 0.0f) {
        return false;
    }
    const glm::vec3 direction = glm::vec3(far) / far.w - eye;
    if (glm::dot(direction, direction) <= 0.0f) {
        return false;
    }
    return -glm::normalize(direction).y >= from * 1.02f;
}

} // namespace

SkyStrips SkyStrips::toDraw(const glm::mat4& inverseViewProjection, const glm::vec3& eye, float hiddenBelow,
                            bool groundCleared) {
    // Left out below the plain ground colour where the clear gives it, or where the scene's ground
    // hides it. Past straight down (1) nothing is left out.
    const float ground = groundCleared ? kGroundFrom : 2.0f;
    const float from = hiddenBelow > 0.0f ? std::min(hiddenBelow, ground) : ground;
    bool rowGround[kCount + 1];
    for (int row = 0; row <= kCount; ++row) {
        const float y = float(row) / float(kCount) * 2.0f - 1.0f;
        rowGround[row] = below(inverseViewProjection, eye, -1.0f, y, from) &&
                         below(inverseViewProjection, eye, 1.0f, y, from);
    }
    int first = -1, last = -1;
    for (int strip = 0; strip < kCount; ++strip) {
        if (!(rowGround[strip] && rowGround[strip + 1])) {
            first = first < 0 ? strip : first;
            last = strip;
        }
    }
    SkyStrips strips;
    if (first >= 0) {
        strips.first = first;
        strips.count = last - first + 1;
    }
    return strips;
}

} // namespace engine
