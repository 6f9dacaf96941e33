#pragma once

#include "Engine/Render/GpuResources.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 centre() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
};

// An indexed triangle mesh. Normals, colours and uvs are optional (empty, or one per position);
// missing ones default to up, white and (0, 0). A triangle faces the side its (b - a) x (c - a)
// points to; the renderer keeps that so under mirrored views too.
// The renderer uploads the mesh on its first draw and again after any change.
class Mesh {
public:
    Mesh() = default;

    const std::vector<glm::vec3>& positions() const { return positions_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec4>& colours() const { return colours_; }
    const std::vector<glm::vec2>& uvs() const { return uvs_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    void setPositions(std::vector<glm::vec3> v) {
        positions_ = std::move(v);
        changed();
    }
    void setNormals(std::vector<glm::vec3> v) {
        normals_ = std::move(v);
        changed();
    }
    void setColours(std::vector<glm::vec4> v) {
        colours_ = std::move(v);
        changed();
    }
    void setUvs(std::vector<glm::vec2> v) {
        uvs_ = std::move(v);
        changed();
    }
    void setIndices(std::vector<std::uint32_t> v) {
        indices_ = std::move(v);
        changed();
    }
    // In-place edits; each call counts as a change.
    std::vector<glm::vec3>& editPositions() {
        changed();
        return positions_;
    }
    std::vector<glm::vec4>& editColours() {
        changed();
        return colours_;
    }
    std::vector<glm::vec2>& editUvs() {
        changed();
        return uvs_;
    }

    void clear();
    // Appends another mesh transformed by `transform` (normals by its inverse transpose).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    // Smooth normals from the triangles (area weighted).
    void computeNormals();

    std::size_t vertexCount() const { return positions_.size(); }
    std::size_t indexCount() const { return indices_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }

    // Bounding box of the positions (zero box when empty).
    const Bounds& bounds() const;
    // Empty when the mesh can be drawn, otherwise the reason it cannot.
    std::string validate() const;

    std::uint64_t version() const { return version_; }
    GpuMeshNames& gpu() const { return gpu_; }

    // A box centred on the origin; each face has its own normals and uvs 0..1.
    static Mesh box(const glm::vec3& size, const glm::vec4& colour = glm::vec4(1.0f));
    // A plane in x/z centred on the origin, facing +y, uvs 0..uvRepeat.
    static Mesh plane(const glm::vec2& size, const glm::vec2& uvRepeat = glm::vec2(1.0f),
                      const glm::vec4& colour = glm::vec4(1.0f));
    // A quad in x/y centred on the origin, facing +z.
    static Mesh quad(const glm::vec2& size, const glm::vec4& colour = glm::vec4(1.0f));

private:
    void changed() { ++version_; }

    std::vector<glm::vec3> positions_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec4> colours_;
    std::vector<glm::vec2> uvs_;
    std::vector<std::uint32_t> indices_;
    std::uint64_t version_ = 1;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable Bounds bounds_;
    mutable GpuMeshNames gpu_;
};

} // namespace engine
