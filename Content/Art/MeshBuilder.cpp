/*
 * Collects flat-shaded, coloured faces and turns them into a mesh. The shape methods break their
 * solids down into triangles, quads and polygons, and these all end in emit, which applies the
 * current transform, works out the normal and appends to the parallel position, normal and colour
 * arrays and the index list. Corners run counter-clockwise as seen from outside. The transform is
 * baked in when a face is emitted, so it must be set before the shapes it should affect. Methods
 * that need a local frame replace it for a while and then put it back.
 */
#include "Content/Art/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <numbers>

namespace velkora::art {

namespace {

constexpr float kMinArea2 = 1e-14f; // squared length of the cross product below which a face is dropped

} // namespace

// Replaces the transform rather than adding to it. A negative determinant, as from a scale of (-1,
// 1, 1), marks a mirror, so transform_ must be changed only through here or emit would turn faces
// inside out.
void MeshBuilder::setTransform(const glm::mat4& transform) {
    transform_ = transform;
    mirrored_ = glm::determinant(glm::mat3(transform)) < 0.0f;
}

// Takes 3 to 16 points and silently drops other counts. The points should form a convex outline,
// since it is cut into a fan from the first one. Each face gets its own vertices, which keeps its
// edges hard. The normal comes from the transformed points, so uneven scaling needs no separate
// correction.
void MeshBuilder::emit(std::span<const glm::vec3> localPoints, const glm::vec4& colour) {
    const std::size_t n = localPoints.size();
    if (n < 3) {
        return;
    }
    glm::vec3 p[16];
    if (n > 16) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // A mirror turns the order over; walk the points backwards to keep the facing.
        const glm::vec3& local = localPoints[mirrored_ ? n - 1 - i : i];
        p[i] = glm::vec3(transform_ * glm::vec4(local, 1.0f));
    }
    // Newell's normal: exact for planar faces, a fair average for slightly bent ones.
    glm::vec3 normal(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& a = p[i];
        const glm::vec3& b = p[(i + 1) % n];
        normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    // Leaving before anything is appended keeps the arrays untouched, and a zero normal is never
    // normalised.
    if (glm::dot(normal, normal) < kMinArea2) {
        return;
    }
    normal = glm::normalize(normal);
    const auto base = static_cast<std::uint32_t>(positions_.size());
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        positions_.push_back(p[i]);
        normals_.push_back(normal);
        colours_.push_back(colour);
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const glm::vec3 cross = glm::cross(p[i] - p[0], p[i + 1] - p[0]);
        // A quad with two corners in one place loses the empty triangle here and keeps the other.
        if (glm::dot(cross, cross) < kMinArea2) {
            continue;
        }
        indices_.insert(indices_.end(), {base, base + std::uint32_t(i), base + std::uint32_t(i + 1)});
        ++kept;
    }
    // Every triangle can be too thin although the whole face passed the test above; its vertices
    // are then taken back, so none stay without an index.
    if (kept == 0) {
        positions_.resize(base);
        normals_.resize(base);
        colours_.resize(base);
    }
}

void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec4& colour) {
    const glm::vec3 p[3] = {a, b, c};
    emit(p, colour);
}

void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec4& colour) {
    const glm::vec3 p[4] = {a, b, c, d};
    emit(p, colour);
}

void MeshBuilder::polygon(std::span<const glm::vec3> points, const glm::vec4& colour) {
    if (points.size() <= 16) {
        emit(points, colour);
        return;
    }
    // Too many points for emit's fixed array, so each triangle goes in separately with its own
    // normal; a bent outline then shows facets instead of one averaged normal.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        triangle(points[0], points[i], points[i + 1], colour);
    }
}

void MeshBuilder::box(const glm::vec3& centre, const glm::vec3& size, const glm::vec4& colour) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 lo = centre - h;
    const glm::vec3 hi = centre + h;
    hexahedron({glm::vec3(lo.x, lo.y, hi.z), glm::vec3(hi.x, lo.y, hi.z), glm::vec3(hi.x, lo.y, lo.z),
                glm::vec3(lo.x, lo.y, lo.z), glm::vec3(lo.x, hi.y, hi.z), glm::vec3(hi.x, hi.y, hi.z),
                glm::vec3(hi.x, hi.y, lo.z), glm::vec3(lo.x, hi.y, lo.z)},
               colour);
}

// Corners 0 to 3 go round the bottom, counter-clockwise seen from above, and 4 to 7 lie over them
// in the same order. Another order turns faces inwards.
void MeshBuilder::hexahedron(const std::array<glm::vec3, 8>& c, const glm::vec4& colour) {
    quad(c[0], c[3], c[2], c[1], colour); // bottom, seen from below
    quad(c[4], c[5], c[6], c[7], colour); // top
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        quad(c[i], c[j], c[4 + j], c[4 + i], colour);
    }
}

void MeshBuilder::beam(const glm::vec3& from, const glm::vec3& to, float width, float height,
                       const glm::vec4& colour) {
    const glm::vec3 axis = to - from;
    const float length = glm::length(axis);
    if (length < 1e-6f) {
        return;
    }
    const glm::vec3 d = axis / length;
    // Close to vertical, within about 18 degrees, the y axis is nearly parallel to the beam and
    // their cross product nearly vanishes, so z takes over as the hint.
    const glm::vec3 upHint = std::fabs(d.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 side = glm::normalize(glm::cross(upHint, d));
    const glm::vec3 up = glm::cross(d, side);
    // Columns side, up, d form a right-handed frame, so the box keeps its outward facing.
    glm::mat4 local(1.0f);
    local[0] = glm::vec4(side * width, 0.0f);
    local[1] = glm::vec4(up * height, 0.0f);
    local[2] = glm::vec4(d * length, 0.0f);
    local[3] = glm::vec4((from + to) * 0.5f, 1.0f);
    const glm::mat4 saved = transform_;
    setTransform(saved * local);
    box(glm::vec3(0.0f), glm::vec3(1.0f), colour);
    setTransform(saved);
}

// Joins neighbouring rings with quads and closes both ends. Rings must have equal point counts of
// at least 3, or nothing is emitted, and must run counter-clockwise seen from the last ring's
// side; the first cap is reversed to face the other way.
void MeshBuilder::loft(std::span<const std::vector<glm::vec3>> rings, const glm::vec4& colour) {
    if (rings.size() < 2) {
        return;
    }
    const std::size_t n = rings.front().size();
    for (const auto& ring : rings) {
        if (ring.size() != n || n < 3) {
            return;
        }
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& a = rings[r];
        const auto& b = rings[r + 1];
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t k = (j + 1) % n;
            quad(a[j], a[k], b[k], b[j], colour);
        }
    }
    std::vector<glm::vec3> cap(rings.front().rbegin(), rings.front().rend());
    polygon(cap, colour);
    polygon(rings.back(), colour);
}

void MeshBuilder::lathe(std::span<const glm::vec2> profile, int segments, const glm::vec4& colour,
                        float phase) {
    std::vector<glm::vec4> colours(profile.size(), colour);
    lathe(profile, segments, colours, phase);
}

// Turns a closed profile of (x, radius) points about the x axis. Edge i runs from point i to the
// next and the last returns to the first, so there must be a colour for each point. Points have to
// run counter-clockwise in the x-radius plane for faces to look outwards, as in (0,0), (h,0),
// (h,r), (0,r) for a cylinder.
void MeshBuilder::lathe(std::span<const glm::vec2> profile, int segments,
                        std::span<const glm::vec4> edgeColours, float phase) {
    if (profile.size() < 2 || segments < 3 || edgeColours.size() < profile.size()) {
        return;
    }
    const float step = 2.0f * std::numbers::pi_v<float> / float(segments);
    auto at = [&](const glm::vec2& p, int s) {
        const float t = phase + step * float(s);
        return glm::vec3(p.x, p.y * std::cos(t), p.y * std::sin(t));
    };
    for (int s = 0; s < segments; ++s) {
        for (std::size_t i = 0; i < profile.size(); ++i) {
            const glm::vec2& pa = profile[i];
            const glm::vec2& pb = profile[(i + 1) % profile.size()];
            if (pa.y <= 0.0f && pb.y <= 0.0f) {
                continue; // a stretch along the axis encloses nothing
            }
            const glm::vec3 a = at(pa, s), b = at(pb, s), c = at(pb, s + 1), d = at(pa, s + 1);
            const glm::vec4& colour = edgeColours[i];
            // A point on the axis stays put as the angle changes, so two of the quad's corners
            // coincide and a triangle is enough.
            if (pa.y <= 0.0f) {
                triangle(a, b, c, colour);
            } else if (pb.y <= 0.0f) {
                triangle(a, b, d, colour);
            } else {
                quad(a, b, c, d, colour);
            }
        }
    }
}

void MeshBuilder::cone(const glm::vec3& base, float radius, float height, int segments,
                       const glm::vec4& colour) {
    // The x axis of the lathe turned to point up: x -> y, y -> z, z -> x keeps the handedness.
    const glm::vec2 profile[3] = {{0.0f, 0.0f}, {height, 0.0f}, {0.0f, radius}};
    const glm::mat4 saved = transform_;
    glm::mat4 local(0.0f);
    local[0] = glm::vec4(0, 1, 0, 0);
    local[1] = glm::vec4(0, 0, 1, 0);
    local[2] = glm::vec4(1, 0, 0, 0);
    local[3] = glm::vec4(base, 1.0f);
    setTransform(saved * local);
    lathe(profile, segments, colour);
    setTransform(saved);
}

void MeshBuilder::cylinderY(const glm::vec3& base, float radius, float height, int segments,
                            const glm::vec4& colour) {
    const glm::vec2 profile[4] = {{0.0f, 0.0f}, {height, 0.0f}, {height, radius}, {0.0f, radius}};
    const glm::mat4 saved = transform_;
    glm::mat4 local(0.0f);
    local[0] = glm::vec4(0, 1, 0, 0);
    local[1] = glm::vec4(0, 0, 1, 0);
    local[2] = glm::vec4(1, 0, 0, 0);
    local[3] = glm::vec4(base, 1.0f);
    setTransform(saved * local);
    lathe(profile, segments, colour);
    setTransform(saved);
}

// Sends the other builder's finished triangles through emit again, so they take this builder's
// transform and get new normals. One vertex's colour is enough because emit gives a whole face the
// same colour.
void MeshBuilder::append(const MeshBuilder& other) {
    for (std::size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        const glm::vec3 p[3] = {other.positions_[other.indices_[i]], other.positions_[other.indices_[i + 1]],
                                other.positions_[other.indices_[i + 2]]};
        emit(p, other.colours_[other.indices_[i]]);
    }
}

engine::Mesh MeshBuilder::build() const {
    engine::Mesh mesh;
    mesh.setPositions(positions_);
    mesh.setNormals(normals_);
    mesh.setColours(colours_);
    mesh.setIndices(indices_);
    return mesh;
}

} // namespace velkora::art
