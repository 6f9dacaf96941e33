/*
 * Builds, edits and checks indexed triangle meshes on the CPU. Changes go through changed(), which
 * raises the version that the cached bounds and the GL upload are compared with. The attribute
 * arrays run parallel to the positions or stay empty, and validate() checks this before a mesh is
 * uploaded. The box, plane and quad factories write the arrays directly, which is enough because a
 * new mesh starts at version 1 while the caches start at 0.
 */
#include "Engine/Render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <algorithm>

namespace engine {

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    colours_.clear();
    uvs_.clear();
    indices_.clear();
    changed();
}

// Copies the other mesh's vertices behind this one's and shifts its indices by the old vertex
// count. The transform should be affine, since w is dropped without a divide, and invertible if
// normals are present.
void Mesh::append(const Mesh& other, const glm::mat4& transform) {
    if (&other == this) {
        // Appending to itself needs a copy: the index loop below runs to other.indices_.size(),
        // which would grow with each push and never be reached.
        const Mesh copy = other;
        append(copy, transform);
        return;
    }
    // Taken before vertices are added: with 4 present, the other mesh's index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(positions_.size());
    const std::size_t n = other.positions_.size();
    // An attribute either side has is kept; the side without it gets defaults.
    const bool wantNormals = !normals_.empty() || !other.normals_.empty();
    const bool wantColours = !colours_.empty() || !other.colours_.empty();
    const bool wantUvs = !uvs_.empty() || !other.uvs_.empty();
    if (wantNormals) {
        // Fills in the existing vertices first, so that the pushes below line up with their
        // positions.
        normals_.resize(positions_.size(), glm::vec3(0, 1, 0));
    }
    if (wantColours) {
        colours_.resize(positions_.size(), glm::vec4(1.0f));
    }
    if (wantUvs) {
        uvs_.resize(positions_.size(), glm::vec2(0.0f));
    }
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the plain matrix would tilt them. It also changes their length, hence the normalize
    // below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    for (std::size_t i = 0; i < n; ++i) {
        positions_.push_back(glm::vec3(transform * glm::vec4(other.positions_[i], 1.0f)));
        if (wantNormals) {
            const glm::vec3 nrm = other.normals_.empty() ? glm::vec3(0, 1, 0) : other.normals_[i];
            normals_.push_back(glm::normalize(normalMatrix * nrm));
        }
        if (wantColours) {
            colours_.push_back(other.colours_.empty() ? glm::vec4(1.0f) : other.colours_[i]);
        }
        if (wantUvs) {
            uvs_.push_back(other.uvs_.empty() ? glm::vec2(0.0f) : other.uvs_[i]);
        }
    }
    // A mirroring transform turns the winding over; swap two corners to keep the facing.
    const bool mirrors = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Writing the bound as i + 2 avoids unsigned wraparound on short lists; one or two leftover
    // indices are not copied.
    for (std::size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        indices_.push_back(base + other.indices_[i]);
        indices_.push_back(base + other.indices_[i + (mirrors ? 2 : 1)]);
        indices_.push_back(base + other.indices_[i + (mirrors ? 1 : 2)]);
    }
    changed();
}

// Sums the face normals at each shared vertex, then normalises. Vertices that are not shared
// between faces, as in box(), keep flat shading.
void Mesh::computeNormals() {
    normals_.assign(positions_.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const std::uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
        // Skipped to avoid reading outside the array; validate() is what reports such an index.
        if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) {
            continue;
        }
        // Left unnormalised because its length is twice the triangle's area, which provides the
        // weighting: legs of 2 and 3 at a right angle add a vector of length 6.
        const glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (glm::vec3& n : normals_) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise
        // and gets up instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    changed();
}

// Recomputed only when the version has moved since the last call. Writing through a reference kept
// from editPositions() does not raise it, so call that again for later edits.
const Bounds& Mesh::bounds() const {
    if (boundsVersion_ != version_) {
        boundsVersion_ = version_;
        bounds_ = Bounds{};
        if (!positions_.empty()) {
            // Starting from a real vertex keeps the origin out of the box when the mesh lies away
            // from it.
            bounds_.min = bounds_.max = positions_.front();
            for (const glm::vec3& p : positions_) {
                bounds_.min = glm::min(bounds_.min, p);
                bounds_.max = glm::max(bounds_.max, p);
            }
        }
    }
    return bounds_;
}

// Returns the first problem found. The empty test has to stay first, because max_element below is
// dereferenced and needs at least one index.
std::string Mesh::validate() const {
    const std::size_t n = positions_.size();
    if (n == 0 || indices_.empty()) {
        return "mesh is empty";
    }
    if (indices_.size() % 3 != 0) {
        return std::to_string(indices_.size()) + " indices do not make whole triangles";
    }
    if (!normals_.empty() && normals_.size() != n) {
        return std::to_string(normals_.size()) + " normals for " + std::to_string(n) + " positions";
    }
    if (!colours_.empty() && colours_.size() != n) {
        return std::to_string(colours_.size()) + " colours for " + std::to_string(n) + " positions";
    }
    if (!uvs_.empty() && uvs_.size() != n) {
        return std::to_string(uvs_.size()) + " uvs for " + std::to_string(n) + " positions";
    }
    const auto worst = std::max_element(indices_.begin(), indices_.end());
    // Checking the largest index covers them all: with 4 vertices, 3 passes and 4 fails.
    if (*worst >= n) {
        return "index " + std::to_string(*worst) + " out of range (" + std::to_string(n) + " vertices)";
    }
    return {};
}

// Uses 24 vertices rather than 8, since a corner shared by three faces could not hold three
// normals.
Mesh Mesh::box(const glm::vec3& size, const glm::vec4& colour) {
    const glm::vec3 h = size * 0.5f;
    // Each face: normal, and two axes u, v with u x v = normal, so corners wind outward.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> idx;
    for (const Face& f : faces) {
        const auto base = static_cast<std::uint32_t>(pos.size());
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& c : corners) {
            // h scales per axis. For size (2, 4, 6), the first corner of the +x face is (1, -1, 1)
            // * (1, 2, 3) = (1, -2, 3), with uv (0, 0).
            pos.push_back((f.n + f.u * c.x + f.v * c.y) * h);
            nrm.push_back(f.n);
            uv.push_back((c + 1.0f) * 0.5f);
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2, both in the order of the
        // corners so they face the same way.
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Mesh mesh;
    mesh.positions_ = std::move(pos);
    mesh.normals_ = std::move(nrm);
    mesh.uvs_ = std::move(uv);
    mesh.colours_.assign(mesh.positions_.size(), colour);
    mesh.indices_ = std::move(idx);
    return mesh;
}

Mesh Mesh::plane(const glm::vec2& size, const glm::vec2& uvRepeat, const glm::vec4& colour) {
    const glm::vec2 h = size * 0.5f;
    Mesh mesh;
    // Starting at +z and going round by +x makes (b - a) x (c - a) point to +y; reversing the
    // order would turn the plane face down.
    mesh.positions_ = {{-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}, {-h.x, 0, -h.y}};
    mesh.normals_.assign(4, glm::vec3(0, 1, 0));
    // An uvRepeat of (4, 4) tiles the texture four times each way only if its wrap mode repeats.
    mesh.uvs_ = {{0, 0}, {uvRepeat.x, 0}, {uvRepeat.x, uvRepeat.y}, {0, uvRepeat.y}};
    mesh.colours_.assign(4, colour);
    mesh.indices_ = {0, 1, 2, 0, 2, 3};
    return mesh;
}

Mesh Mesh::quad(const glm::vec2& size, const glm::vec4& colour) {
    const glm::vec2 h = size * 0.5f;
    Mesh mesh;
    // Counter-clockwise seen from +z, starting bottom left, so v grows upwards with y.
    mesh.positions_ = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    mesh.normals_.assign(4, glm::vec3(0, 0, 1));
    mesh.uvs_ = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.colours_.assign(4, colour);
    mesh.indices_ = {0, 1, 2, 0, 2, 3};
    return mesh;
}

} // namespace engine
