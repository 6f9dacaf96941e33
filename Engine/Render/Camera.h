#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine {

// What a camera sees: a view matrix into GL view space (looking down -z, +y up, +x right) and a
// projection. The projection is a perspective one unless `projectionOverride` holds a matrix,
// which is how a mirrored picture is made (see mirroredX).
struct Camera {
    glm::mat4 view{1.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float aspect = 0.0f; // width / height; 0 takes the framebuffer's
    std::optional<glm::mat4> projectionOverride;

    glm::mat4 projection(float framebufferAspect) const;
    glm::mat4 viewProjection(float framebufferAspect) const { return projection(framebufferAspect) * view; }
    glm::vec3 position() const;
    glm::vec3 forward() const; // world direction the camera looks along

    // True when view and projection together turn the picture over (a mirror); the renderer then
    // swaps the front-face winding so triangles keep facing the way they were built.
    bool mirrors(float framebufferAspect) const;

    // The projection with a scale of (-1, 1, 1) applied to view-space positions first:
    // the picture is mirrored left to right.
    static glm::mat4 mirroredX(const glm::mat4& projection);
    // GL convention: looking along +z from the origin, world +x is on the left of the picture.
    static glm::mat4 lookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    // Scene convention: the camera looks along its local +z with local +x on the right of the
    // picture and +y up, so looking along world +z shows world +x on the right. The view matrix
    // then mirrors, which mirrors() reports and the renderer compensates for.
    static glm::mat4 viewFromPose(const glm::vec3& position, const glm::quat& rotation);
    static glm::mat4 lookAtZForward(const glm::vec3& eye, const glm::vec3& target,
                                    const glm::vec3& up = {0, 1, 0});
};

} // namespace engine
