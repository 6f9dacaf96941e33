#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class Runtime;
class SceneObject;
class Transform;
} // namespace engine

namespace velkora {

class SpawnZone;
class TrafficMaster;

// The traffic car templates. The first six are the ones the traffic data draws; the last three
// are registered for data that wants them. Every kind serves both game types: the spawn point a
// car is placed at decides whether it drives with the player or towards the player.
inline constexpr std::array<std::string_view, 9> kTrafficCarTemplates = {
    "TrafficSedan", "TrafficHatchback", "TrafficWagon", "TrafficVan", "TrafficPickup",
    "TrafficTruck", "TrafficCompact",   "TrafficSuv",   "TrafficBus"};

// Child nodes of every traffic car template, for the renderer and the tests.
namespace traffic_nodes {
inline constexpr const char* kBody =
    "Body"; // the car mesh goes here (art library car of the template's name)
inline constexpr const char* kWheels[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
inline constexpr const char* kBrakeLights = "BrakeLights"; // children: BrakeLightL, BrakeLightR
inline constexpr const char* kTurnLightLeft = "TurnLightLeft";
inline constexpr const char* kTurnLightRight = "TurnLightRight";
inline constexpr const char* kOvertakeModule = "OvertakeModule";     // OvertakeTrigger
inline constexpr const char* kChangeLaneSensor = "ChangeLaneSensor"; // ChangeLaneTrigger
} // namespace traffic_nodes

// Registers the traffic car templates.
void registerTrafficTemplates(engine::Runtime& runtime);

// Where the traffic part of the race scene sits, along z relative to the parent (the player's
// car stands at the parent's origin and faces +z; the road surface is at y = 0).
struct TrafficSectionLayout {
    float spawnDistance = 100.0f;   // the four lane spawn points and the spawn zone
    float disableBehind = -30.0f;   // takes back cars the player has left behind (beyond the camera)
    float disableAhead = 145.0f;    // takes back cars that drove away ahead of the spawn points
    bool withEnableTrigger = false; // nobody listens to it: every touch only logs a warning
    float enableDistance = 80.0f;
};

// The objects buildTrafficSection made.
struct TrafficSection {
    TrafficMaster* master = nullptr;
    SpawnZone* spawnZone = nullptr;
    std::array<engine::Transform*, 4> spawnPoints{};
    engine::SceneObject* disableBehind = nullptr;
    engine::SceneObject* disableAhead = nullptr;
    engine::SceneObject* enableTrigger = nullptr; // when asked for
};

// Creates the traffic part of the race scene under `parent` (call inside the scene builder):
// the traffic master with its four lane spawn points (back spawn points on lanes 0 and 1,
// forward ones on lanes 2 and 3, so one set serves both game types), the spawn zone and the
// disable triggers. The cars themselves go under ContainerMaster's traffic container when the
// traffic master creates its pool on its first frame.
TrafficSection buildTrafficSection(engine::Runtime& runtime, engine::Transform* parent,
                                   const TrafficSectionLayout& layout = {});

} // namespace velkora
