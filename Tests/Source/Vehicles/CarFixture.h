#pragma once

#include "Engine/Core/Runtime.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/CarsResourcesContainer.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/Game/Race/PlayerCreator.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/Vehicles/Vehicle.h"

namespace velkora::test {

// A catalogue car: its template, progress and authored data. Top raw speed 50 and cruise 60
// unless a test says otherwise.
struct CatalogueCar {
    std::string templateName = "CarComet";
    CarSpecifications specs{50, 50, 50, true};
    PermanentCarData data{0, 0, 35, 50, 25, 45, 25, 45, 60, 110};
};

// A race with the player's car built the way the race builds it: the car templates, a catalogue,
// the race master and the player creator. The input master is a bare one whose `control` the
// test writes (it never updates, so nothing overwrites it). Frames run at a fixed 0.02 s.
class CarFixture {
public:
    struct Options {
        std::vector<CatalogueCar> cars{CatalogueCar{}};
        VehicleCreatorModule choice{"CarComet", "WheelSpoke", "PaintCobalt", 40, 40, 40};
        float edge = 3.5f;       // |x| of the road edge the tile reports; < 0: no edge reported
        bool raceCamera = false; // build the race camera too
        int framesAtStart = 2;   // the creator builds in the first, the car starts in the second (>= 1)
    };

    CarFixture() : CarFixture(Options{}) {}
    explicit CarFixture(Options options);
    ~CarFixture();

    static constexpr float kDt = 0.02f;
    void frames(int n);
    void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }
    void drive(float driveInput, float steerInput = 0.0f) {
        input->control = Controls(driveInput, steerInput, false);
    }
    void reportEdge(float x);

    Vehicle* car() const;
    engine::SceneObject* carObject() const { return creator->playerVehicleObject.get(); }

    engine::Runtime runtime;
    GameDataContainer gameData;
    SettingsDataContainer settings;
    AudioDataContainer audio;
    CarsResourcesContainer cars;
    RaceMaster* race = nullptr;
    InputMaster* input = nullptr;
    PlayerCreator* creator = nullptr;
    engine::SceneObject* camera = nullptr;

private:
    engine::SceneObject* edgeMarker_ = nullptr;
};

} // namespace velkora::test
