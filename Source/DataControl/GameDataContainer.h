#pragma once

#include "Source/DataControl/BaseDataContainer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velkora {

enum class GAME_TYPE { ONE_WAY = 0, TWO_WAYS = 1 };
enum class WORLD_TYPE { WORLD_A = 0, WORLD_B = 1 };

// The current game choices and the driving, road and traffic tuning. Nothing of it is stored:
// every launch starts with the asset's values. Speeds are raw (world units per second) unless
// marked as shown units.
class GameDataContainer : public BaseDataContainer {
public:
    static inline GameDataContainer* instance = nullptr;

    GAME_TYPE gameType = GAME_TYPE::ONE_WAY;

    // Player car build and physics.
    float wheelTurnAngle = 20.0f; // degrees at full steer
    float vehicleMass = 1000.0f;
    float yAxisSpawnOffset = 0.075f;
    float forwardTiltAmount = 0.4f;
    float sideTiltAmount = 10.0f;
    // The current raw driving speed; the road moves at it. Written every frame by the player's car.
    float tilesMoveSpeed = 10.0f;
    float wheelRotationMultiplier = 150.0f;

    // Speed and braking (the upgrade tracks 0..100 are mapped onto these ranges).
    float minSpeedMappedApplyVal = 10.0f;
    float maxSpeedMappedApplyVal = 20.0f;
    float dropSpeedIntensity = 0.1f; // coasting loss, raw units per second
    float translateSpeed = 0.4f;     // sideways speed base
    float minHandlingMappedApplyVal = 1.0f;
    float maxHandlingMappedApplyVal = 2.0f;
    float steerBodyTurnAngle = 5.0f;
    float minBrakingMappedApplyVal = 0.5f;
    float maxBrakingMappedApplyVal = 1.5f;
    float brakingAmplifierValue = 1.0f;
    // One ratio per gear, first gear first; never empty, at most 22 entries. The player's car
    // shares this array.
    std::vector<float> gearsRatios{1.0f, 0.8f, 0.6f, 0.45f, 0.3f};

    // Road.
    uint8_t tilesPoolSize = 3;
    std::vector<std::string> tilesWorldA_Templates;
    std::vector<std::string> tilesWorldB_Templates;
    WORLD_TYPE worldType = WORLD_TYPE::WORLD_A;

    // Traffic.
    float spawnDelayTimer = 3.0f;  // seconds between spawn attempts
    float startSpawnSpeed = 50.0f; // shown units
    int trafficPoolSize = 50;

    GameDataContainer() = default;
    ~GameDataContainer() override;
    GameDataContainer(const GameDataContainer&) = delete;
    GameDataContainer& operator=(const GameDataContainer&) = delete;

    GAME_TYPE GameType() const { return gameType; }
    void setGameType(GAME_TYPE value) { gameType = value; }

    void initializeContainer() override;

    // A tile template of the current world, drawn from [0, n - 1): the last template of a list is
    // never drawn, a list of one always gives its template. Empty when the world has no templates
    // (or the world type is unknown).
    std::string getTile() const;
};

} // namespace velkora
