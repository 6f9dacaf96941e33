/*
 * Mesh checks shared by the art tests. The two problem functions return a description of the first
 * fault they find, or an empty string, so a test can compare with "" and have the reason printed
 * on failure. Volume and closedness belong together: the sign of the volume says which way the
 * faces point only if the surface is closed.
 */
#include "Tests/Content/Art/MeshChecks.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <map>
#include <tuple>

namespace velkora::art::testing {

std::string meshProblem(const engine::Mesh& mesh) {
    // Runs first because the loops below use the indices directly and step through them in threes
    // without checks of their own.
    if (std::string v = mesh.validate(); !v.empty()) {
        return v;
    }
    const auto& pos = mesh.positions();
    const auto& nrm = mesh.normals();
    if (nrm.size() != pos.size()) {
        return "normals missing";
    }
    for (std::size_t i = 0; i < pos.size(); ++i) {
        if (!std::isfinite(pos[i].x) || !std::isfinite(pos[i].y) || !std::isfinite(pos[i].z)) {
            return "position " + std::to_string(i) + " is not finite";
        }
        if (std::fabs(glm::length(nrm[i]) - 1.0f) > 1e-3f) {
            return "normal " + std::to_string(i) + " is not unit length";
        }
    }
    const auto& idx = mesh.indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        // The length of this cross product is twice the triangle's area, and its direction follows
        // from the winding.
        const glm::vec3 face = glm::cross(pos[idx[t + 1]] - pos[idx[t]], pos[idx[t + 2]] - pos[idx[t]]);
        if (glm::length(face) < 1e-7f) {
            return "triangle " + std::to_string(t / 3) + " has no area";
        }
        const glm::vec3 n = glm::normalize(face);
        for (int k = 0; k < 3; ++k) {
            // A dot product of 0.5 is the cosine of 60 degrees, so smoothed normals may lean away
            // from the face by up to that angle.
            if (glm::dot(n, nrm[idx[t + k]]) < 0.5f) {
                return "triangle " + std::to_string(t / 3) + " is wound against its normal";
            }
        }
    }
    return {};
}

// In a closed surface each edge is walked equally often in both directions. Triangle 0, 1, 2 walks
// 0 to 1, so a neighbour has to walk 1 to 0; a hole or a flipped triangle upsets that balance.
std::string closedProblem(const engine::Mesh& mesh) {
    using Key = std::tuple<long long, long long, long long>;
    std::map<Key, int> ids;
    auto id = [&](const glm::vec3& p) {
        // Corners are matched by position, since faces with their own normals repeat vertices.
        // Rounding to a grid of 0.0001 lets 0.12341 and 0.12344 both become 1234.
        const Key k{std::llround(p.x * 1e4), std::llround(p.y * 1e4), std::llround(p.z * 1e4)};
        // emplace keeps the existing entry for a known position; a new one gets the next free
        // number, counted from 0.
        return ids.emplace(k, int(ids.size())).first->second;
    };
    std::map<std::pair<int, int>, int> edges;
    const auto& pos = mesh.positions();
    const auto& idx = mesh.indices();
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        const int v[3] = {id(pos[idx[t]]), id(pos[idx[t + 1]]), id(pos[idx[t + 2]])};
        for (int k = 0; k < 3; ++k) {
            ++edges[{v[k], v[(k + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        const int reverse = back == edges.end() ? 0 : back->second;
        // Counts are compared, not mere presence, so solids that touch along an edge still pass
        // with two uses each way.
        if (count != reverse) {
            return "an edge is used " + std::to_string(count) + " times one way and " +
                   std::to_string(reverse) + " times the other";
        }
    }
    return {};
}

// Sums the signed tetrahedra between the origin and each triangle, every one a sixth of its triple
// product. For a closed mesh the choice of origin cancels out: a unit cube gives 1 facing outward
// and -1 inside out.
double signedVolume(const engine::Mesh& mesh) {
    const auto& pos = mesh.positions();
    const auto& idx = mesh.indices();
    double v = 0.0;
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
        v += glm::dot(glm::dvec3(pos[idx[t]]),
                      glm::cross(glm::dvec3(pos[idx[t + 1]]), glm::dvec3(pos[idx[t + 2]])));
    }
    return v / 6.0;
}

// Compares exactly, without tolerance, and includes indices and colours as well as positions.
bool samePositions(const engine::Mesh& a, const engine::Mesh& b) {
    return a.positions() == b.positions() && a.indices() == b.indices() && a.colours() == b.colours();
}

} // namespace velkora::art::testing
