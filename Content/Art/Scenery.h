#pragma once

#include "Engine/Render/Mesh.h"

#include <optional>
#include <span>
#include <string_view>

namespace velkora::art {

struct SceneryInfo {
    std::string_view name;
    float footprint; // radius of the ground it covers at scale 1, for spacing and keeping off the road
};

// Roadside pieces, each closed, vertex coloured and standing on the ground at its origin.
// Grass world: TreePine, TreeRound, TreeBirch, Bush, Fence (a 4-unit run along z, centred), HillA,
// HillB. Desert world: RockA, RockB (a pair), RockC (a butte), CactusA (saguaro), CactusB (barrel),
// DuneA, DuneB.
std::span<const SceneryInfo> sceneryCatalogue();
std::optional<SceneryInfo> findScenery(std::string_view name);

// Unknown names give an empty mesh.
engine::Mesh buildScenery(std::string_view name);

inline constexpr float kFenceSegmentLength = 4.0f;

} // namespace velkora::art
