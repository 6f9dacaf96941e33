#pragma once

#include "Engine/Render/Mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::art {

enum class World : std::uint8_t { Grass = 0, Desert = 1 }; // world A and world B

// Road geometry shared by every tile of both worlds. A tile runs from z = 0 to z = kTileLength
// along +z, centred on x = 0.
inline constexpr float kTileLength = 60.0f;
inline constexpr std::array<float, 4> kLaneX = {-5.0f, -1.75f, 1.75f, 5.0f};
inline constexpr float kAsphaltHalfWidth = 7.0f;  // the lanes' outer edges are at +-6.625
inline constexpr float kShoulderHalfWidth = 8.5f; // beyond the asphalt, up to the rails or kerbs
inline constexpr float kGroundHalfWidth = 70.0f;
// Where the player's car centre is held at the sides: the outer lanes plus room to weave.
inline constexpr float kEdgeMarkerX = 6.25f;
// The trigger stands this far beyond the far end, so a tile is moved ahead only once it lies
// wholly behind the follow camera (10 units behind the car).
inline constexpr float kTriggerLead = 20.0f;
inline constexpr float kDashLength = 4.0f;
inline constexpr float kDashPeriod = 10.0f; // divides kTileLength, so dashes line up across tiles

// Marker positions in tile space; the same on every tile of both worlds.
struct TileMarkers {
    glm::vec3 connectionPoint{0.0f, 0.0f, kTileLength}; // where the next tile's origin goes
    glm::vec3 edgePoint{kEdgeMarkerX, 0.0f, kTileLength * 0.5f};
    glm::vec3 triggerCentre{0.0f, 1.0f, kTileLength + kTriggerLead};
    glm::vec3 triggerSize{2.0f * kShoulderHalfWidth, 2.0f, 1.0f};
};

struct ScenePlacement {
    std::string mesh;          // a scenery name (see Scenery.h)
    glm::mat4 transform{1.0f}; // tile space
};

struct TileLayout {
    std::string name; // e.g. "TileGrassC"
    World world = World::Grass;
    int variant = 0;
    std::string roadMesh; // "RoadGrass" or "RoadDesert"
    std::vector<ScenePlacement> scenery;
    TileMarkers markers;
};

// Four variants per world. The game's pick from a template list never takes the last entry, so
// a list of all four keeps three in play.
inline constexpr int kTileVariants = 4;

std::string_view worldName(World world); // "grass", "desert"
// "TileGrassA".."TileGrassD", "TileDesertA".."TileDesertD" (variants 0..3).
std::string tileName(World world, int variant);
std::string_view roadMeshName(World world); // "RoadGrass", "RoadDesert"

// The road surface with markings, shoulders, ground and rails (grass) or kerbs (desert).
// The same world always gives the same mesh.
engine::Mesh buildRoadMesh(World world);

// The marking between the two middle lanes: a solid double yellow line on a two-way road, a
// dashed white divider on a one-way road. Mesh names "CentreLineTwoWays" / "CentreLineOneWay".
std::string_view centreLineMeshName(bool twoWays);
engine::Mesh buildCentreLineMesh(bool twoWays);

// Scenery for one tile variant: the same world, variant and seed always give the same list. A
// variant outside 0..kTileVariants-1 is wrapped into range.
// Grass: 0 forest, 1 farmland with fences, 2 hills, 3 mixed. Desert: 0 rocks, 1 cacti, 2 dunes,
// 3 buttes.
TileLayout buildTileLayout(World world, int variant, std::uint64_t seed);

} // namespace velkora::art
