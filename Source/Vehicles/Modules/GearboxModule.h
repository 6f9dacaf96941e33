#pragma once

#include "Engine/Core/Routine.h"
#include "Source/Vehicles/IModule.h"

#include <cstdint>
#include <vector>

namespace velkora {

// Picks the gear from the shown speed with a table of shift speeds spread over the car's speed
// range; every up-shift starts a short gear change during which the car neither accelerates
// nor brakes (ended by the tilt module when the nose dip is over).
class GearboxModule : public IModule {
public:
    GearboxModule(BasePlayerCar& master, Controls controls) : IModule(master, controls) {}

    std::vector<float> changeGearRawSpeedValues; // raw width of each gear's band
    float gearFraction = 0.0f;                   // the raw band unit

    // The shown speed at which each gear ends.
    const std::vector<float>& ChangeGearRealSpeedValues() const { return changeGearRealSpeedValues_; }

    // The sum 1 + 2 + ... + n is kept in a byte, so at most this many gears are used.
    static constexpr size_t kMaxGears = 22;

    void initializeModule() override;
    void updateModule(Controls controls) override;
    void updateCurrentGear();
    // MaximalRawCarSpeed / (1 + 2 + ... + n) for n ratios.
    float getGearFraction(const std::vector<float>& gearRatios) const;
    // The gear change: raises IsChangingGear and ends a frame later.
    engine::Routine changeGear();

private:
    std::vector<float> changeGearRealSpeedValues_;
};

} // namespace velkora
