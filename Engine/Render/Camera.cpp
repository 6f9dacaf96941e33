#include "Engine/Render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

namespace engine {

glm::mat4 Camera::projection(float framebufferAspect) const {
    if (projectionOverride) {
        return *projectionOverride;
    }
    const float a = aspect > 0.0f ? aspect : (framebufferAspect > 0.0f ? framebufferAspect : 1.0f);
    return glm::perspective(glm::radians(fieldOfView), a, nearPlane, farPlane);
}

glm::vec3 Camera::position() const {
    return glm::vec3(glm::inverse(view)[3]);
}

glm::vec3 Camera::forward() const {
    const glm::mat4 world = glm::inverse(view);
    return -glm::normalize(glm::vec3(world[2]));
}

bool Camera::mirrors(float framebufferAspect) const {
    // A plain GL perspective or orthographic projection has a negative determinant; a mirror in
    // the projection or in the view turns the sign of the product over.
    const float p = glm::determinant(projection(framebufferAspect));
    const float v = glm::determinant(glm::mat3(view));
    return p * v > 0.0f;
}

glm::mat4 Camera::mirroredX(const glm::mat4& projection) {
    return projection * glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
}

glm::mat4 Camera::lookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    return glm::lookAt(eye, target, up);
}

glm::mat4 Camera::viewFromPose(const glm::vec3& position, const glm::quat& rotation) {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    // Local +z forward becomes GL's -z forward.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::lookAtZForward(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::lookAtLH(eye, target, up);
}

} // namespace engine
