#pragma once

#include "Engine/Render/Mesh.h"

#include <string>

namespace velkora::art::testing {

// Empty when the mesh is drawable and sound: indices in range, finite positions, unit normals
// that agree with the winding, no zero-area triangles. Otherwise the first fault found.
std::string meshProblem(const engine::Mesh& mesh);

// Empty when every edge (positions welded) is used once in each direction: the surface is
// closed and consistently wound.
std::string closedProblem(const engine::Mesh& mesh);

// Positive for a closed mesh wound outward.
double signedVolume(const engine::Mesh& mesh);

bool samePositions(const engine::Mesh& a, const engine::Mesh& b);

} // namespace velkora::art::testing
