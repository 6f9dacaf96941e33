#pragma once

#include "Engine/Render/FrameSettings.h"
#include "Engine/Render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace engine {

// Everything the passes need to know about this frame's camera, worked out once in beginFrame.
struct RenderView {
    glm::ivec2 framebuffer{0};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraForward{0.0f, 0.0f, -1.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    bool mirrored = false;
    std::array<glm::vec4, 6> frustum{}; // planes (normal inwards, w = distance)
    glm::vec2 fog{0.0f, 0.0f};          // start, 1 / (end - start); zero range: no fog
    glm::vec3 fogColour{0.0f};
    // Beyond this distance the fog hides everything (0: no fog, nothing culled by distance).
    float fogEnd = 0.0f;
    float detailCull = 0.0f; // FrameSettings::detailCull

    void setCamera(const Camera& camera, glm::ivec2 framebufferSize);
    // False when the box (world space) lies wholly outside one frustum plane.
    bool visible(const glm::vec3& centre, const glm::vec3& extents) const;
    // Whether a box of this centre and bounding radius is hidden by the fog or too small to draw.
    bool culledByDistance(const glm::vec3& centre, float radius) const {
        const glm::vec3 d = centre - cameraPosition;
        const float distanceSquared = glm::dot(d, d);
        if (fogEnd > 0.0f && distanceSquared > (fogEnd + radius) * (fogEnd + radius)) {
            return true;
        }
        return radius * radius < detailCull * detailCull * distanceSquared;
    }
    // Distance along the view direction (for sorting back to front).
    float depth(const glm::vec3& p) const { return glm::dot(p - cameraPosition, cameraForward); }
};

} // namespace engine
