#pragma once

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <memory>

namespace velkora::test {

// A player car for race tests: announces itself at start and keeps its speed where the test
// puts it.
class TestCar : public BasePlayerCar {
public:
    BasePlayerCar* childClass() override { return this; }
    void initializeComponents() override { initializeCustomMono(); }
    void initializeVehicle() override { onPlayerRef.raise(this); }
    void updateVehicle() override {}

protected:
    void awake() override { initializeComponents(); }
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void start() override { initializeVehicle(); }
};

// A runtime with the game data container, a race master and a test car; frames on a fixed
// step. The race starts on the first frame.
class RaceFixture {
public:
    explicit RaceFixture(int maxHitPoints = 100);
    ~RaceFixture();

    void frames(int n, float dt = 0.02f);
    void seconds(float s, float dt = 0.02f) { frames(static_cast<int>(s / dt + 0.5f), dt); }

    engine::Runtime runtime;
    GameDataContainer gameData;
    RaceMaster* race = nullptr;
    TestCar* car = nullptr;
};

} // namespace velkora::test
