/*
 * Derives a frame's camera vectors and frustum planes from the camera's matrices, and tests boxes
 * against those planes. setCamera must run before visible, which reads the stored planes.
 */
#include "Engine/Render/RenderView.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace engine {

void RenderView::setCamera(const Camera& camera, glm::ivec2 framebufferSize) {
    framebuffer = framebufferSize;
    const float aspect = framebufferSize.y > 0 ? float(framebufferSize.x) / float(framebufferSize.y) : 1.0f;
    view = camera.view;
    projection = camera.projection(aspect);
    viewProjection = projection * view;
    const glm::mat4 world = glm::inverse(view);
    cameraPosition = glm::vec3(world[3]);
    cameraRight = glm::normalize(glm::vec3(world[0]));
    cameraUp = glm::normalize(glm::vec3(world[1]));
    cameraForward = -glm::normalize(glm::vec3(world[2]));
    mirrored = camera.mirrors(aspect);

    // Planes from the rows of the view-projection (clip space: -w <= x, y, z <= w).
    const glm::mat4 m = glm::transpose(viewProjection);
    frustum = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // Dividing by the normal's length makes plane.w a world distance.
    for (glm::vec4& plane : frustum) {
        const float len = glm::length(glm::vec3(plane));
        if (len > 0.0f) {
            plane /= len;
        }
    }
}

bool RenderView::visible(const glm::vec3& centre, const glm::vec3& extents) const {
    for (const glm::vec4& plane : frustum) {
        const glm::vec3 n(plane);
        // The box's half-size along the plane normal. With normal (1, 0, 0), w 5 and half-size 2,
        // a centre at x = -6 gives 1 and stays, while -8 gives -1 and is rejected.
        const float reach = glm::dot(glm::abs(n), extents);
        if (glm::dot(n, centre) + plane.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

} // namespace engine
