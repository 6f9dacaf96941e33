#pragma once

#include "Engine/Render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace velkora::art {

// Collects flat-shaded, vertex-coloured triangles for the low-poly art. Every face gets its own
// vertices and the normal of its plane, so the meshes keep their faceted look. A face is
// counter-clockwise seen from the side it faces. Degenerate faces are dropped.
//
// Everything added goes through the current transform; a mirroring transform keeps the facing.
class MeshBuilder {
public:
    void setTransform(const glm::mat4& transform);
    const glm::mat4& transform() const { return transform_; }

    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& colour);
    // a, b, c, d counter-clockwise seen from the front; a slightly bent quad keeps one normal.
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec4& colour);
    // A convex polygon, counter-clockwise seen from the front, as a fan.
    void polygon(std::span<const glm::vec3> points, const glm::vec4& colour);

    // A closed box centred on `centre`.
    void box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour);
    // A closed six-sided solid: corners 0..3 the bottom ring, counter-clockwise seen from above
    // (x right, -z up the page), corners 4..7 the top ring above them in the same order.
    void hexahedron(const std::array<glm::vec3, 8>& corners, const glm::vec4& colour);
    // A closed box of the given cross-section running from `from` to `to`.
    void beam(const glm::vec3& from, const glm::vec3& to, float width, float height, const glm::vec4& colour);
    // A closed tube through rings of equal point count, stepping along +z. Each ring is convex and
    // counter-clockwise seen from +z; the first and last rings are capped.
    void loft(std::span<const std::vector<glm::vec3>> rings, const glm::vec4& colour);
    // Revolves a profile of (x, radius) points about the x axis. A closed profile listed
    // counter-clockwise in the (x, radius) plane gives a closed, outward-facing solid; points on
    // the axis (radius 0) close it without slivers. `phase` turns the seam (radians).
    void lathe(std::span<const glm::vec2> profile, int segments, const glm::vec4& colour, float phase = 0.0f);
    // The same with one colour per profile edge (edge i runs from point i to point i + 1).
    void lathe(std::span<const glm::vec2> profile, int segments, std::span<const glm::vec4> edgeColours,
               float phase = 0.0f);
    // A closed cone standing on the x/z plane at `base`, tip at base + (0, height, 0).
    void cone(const glm::vec3& base, float radius, float height, int segments, const glm::vec4& colour);
    // A closed upright prism of `segments` sides between y = base.y and base.y + height.
    void cylinderY(const glm::vec3& base, float radius, float height, int segments, const glm::vec4& colour);

    // Adds another builder's faces through the current transform.
    void append(const MeshBuilder& other);

    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }

    engine::Mesh build() const;

private:
    void emit(std::span<const glm::vec3> localPoints, const glm::vec4& colour);

    glm::mat4 transform_{1.0f};
    bool mirrored_ = false;
    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colours_;
    std::vector<std::uint32_t> indices_;
};

} // namespace velkora::art
