#pragma once

#include "Engine/Render/Mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkora::art {

enum class RoofShape : std::uint8_t {
    Flat,     // a plain slab
    Rounded,  // bevelled edges
    Fastback, // the rear window runs down to the tail
    Boxy,     // upright glass all round (vans, buses)
};

enum class Spoiler : std::uint8_t { None, Lip, Wing, HighWing };

enum class RearLoad : std::uint8_t {
    None,
    Bed,      // an open pickup bed behind the cabin
    CargoBox, // a tall cargo box behind the cab, in trim colour so paint leaves it white
};

// The parameters of the low-poly car generator. Lengths are world units; z runs from the tail
// (-length / 2) to the nose (+length / 2), y up from the ground, x across.
struct CarShape {
    float length = 4.2f;
    float width = 1.8f;
    float height = 1.35f;         // top of the vehicle above the ground
    float cabinHeight = 0.0f;     // cabin roof top; 0 means `height` (a truck's cab is lower than its box)
    float clearance = 0.2f;       // underside above the ground
    float beltHeight = 0.8f;      // top of the lower body (bonnet and boot level)
    float noseHeight = 0.55f;     // lower-body top at the very front
    float tailHeight = 0.75f;     // lower-body top at the very back
    float noseSlope = 0.3f;       // share of the length over which the bonnet falls to the nose
    float tailSlope = 0.12f;      // share of the length over which the boot falls to the tail
    float cabinCentre = -0.05f;   // cabin centre along z, as a share of the length (+ towards the nose)
    float cabinLength = 0.45f;    // cabin base length, as a share of the length
    float cabinWidth = 0.86f;     // cabin base width, as a share of the width
    float windscreenRake = 0.35f; // windscreen run, as a share of the cabin length
    float rearRake = 0.25f;       // rear window run, as a share of the cabin length
    RoofShape roof = RoofShape::Flat;
    Spoiler spoiler = Spoiler::None;
    RearLoad rearLoad = RearLoad::None;
    float rearLoadLength = 0.0f; // share of the length taken by the bed or cargo box
    float wheelRadius = 0.33f;
    float wheelWidth = 0.24f;
    float wheelbase = 0.6f;   // distance between the axles, as a share of the length
    float wheelOffset = 0.0f; // axle midpoint along z, as a share of the length
    bool bonnetScoop = false;
    bool roofLights = false; // a light bar on the roof (rally)
    bool roofRails = false;
};

enum class WheelPosition : std::uint8_t { FL = 0, FR = 1, RL = 2, RR = 3 };

// Where a wheel goes: the anchor's position in car space and the scale that makes the unit
// wheel mesh (radius 1, width 1) fit. Left anchors are turned half round about y so the rim
// faces out; their spin runs the other way.
struct WheelAnchor {
    glm::vec3 position{0.0f};
    float radius = 0.33f;
    float width = 0.24f;
    float yawDegrees = 0.0f;

    glm::vec3 scale() const { return {width, radius, radius}; }
};

// A generated car: paintable body and fixed-colour trim as separate meshes, both in car space
// (origin on the ground under the middle of the wheelbase, +z forward). Light positions are the
// outer faces of the lamps.
struct CarModel {
    std::string name;
    engine::Mesh body;                    // white vertex colours: the paint colour of its material tints it
    engine::Mesh trim;                    // glass, lamps, grille, bumpers, cargo: coloured in the vertices
    std::array<WheelAnchor, 4> wheels;    // indexed by WheelPosition
    std::array<glm::vec3, 2> headlights;  // left, right
    std::array<glm::vec3, 2> brakeLights; // left, right
    std::array<glm::vec3, 4> indicators;  // front left, front right, rear left, rear right
    engine::Bounds bounds;                // body, trim and wheels together

    const WheelAnchor& wheel(WheelPosition p) const { return wheels[static_cast<std::size_t>(p)]; }
};

// Builds a car from its shape; the same shape always gives the same car. Shapes are clamped to
// sane ranges first, so any input builds a valid model.
CarModel buildCar(std::string name, const CarShape& shape);

struct CarDesign {
    std::string_view name;
    std::string_view look; // a few words for tools and logs
    CarShape shape;
};

// The player's cars, in the catalogue's garage order: CarSparrow (sporty hatch), CarComet (coupe),
// CarRidgeback (muscle car), CarKestrel (grand tourer), CarVanta (supercar), CarTempest (rally
// car), CarPhantom (super saloon), CarValkyr (hypercar).
std::span<const CarDesign> playerCarDesigns();
// The traffic kinds: TrafficSedan, TrafficHatchback, TrafficWagon, TrafficVan, TrafficPickup,
// TrafficTruck (the six the traffic data draws), then TrafficCompact, TrafficSuv, TrafficBus.
std::span<const CarDesign> trafficCarDesigns();
// Player cars first, then traffic.
std::optional<CarDesign> findCarDesign(std::string_view name);

} // namespace velkora::art
