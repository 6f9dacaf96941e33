/*
 * Builds a table of shift speeds at initialization and picks the car's gear from it every frame.
 * The table depends on the number of ratios and the car's top raw speed, not on the ratio values,
 * so the speed module must set that top speed before this module is initialized. The raw gear
 * chosen here is the index with which the speed module looks up its ratio.
 */
#include "Source/Vehicles/Modules/GearboxModule.h"

#include "Engine/Core/Log.h"
#include "Source/DataControl/GameData.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <algorithm>
#include <string>

namespace velkora {

void GearboxModule::initializeModule() {
    BasePlayerCar& car = master();
    car.setIsChangingGear(false);
    car.setGearRatios(GameDataContainer::instance ? &GameDataContainer::instance->gearsRatios : nullptr);

    const std::vector<float>* ratios = car.GearRatios();
    size_t n = ratios ? ratios->size() : 0;
    if (n == 0) {
        engine::Log::error("Gear ratios are empty: the car stays in its first gear");
    } else if (n > kMaxGears) {
        engine::Log::error("The gear ratio list has " + std::to_string(n) + " gears; only the first " +
                           std::to_string(kMaxGears) + " are used");
        n = kMaxGears;
    }

    gearFraction = n > 0 ? getGearFraction(*ratios) : 0.0f;
    changeGearRawSpeedValues.assign(n, 0.0f);
    changeGearRealSpeedValues_.assign(n, 0.0f);
    // With five ratios and a top raw speed of 75 the unit is 75 / 15 = 5, the widths are 5, 10,
    // 15, 20 and 25, and the ends are 5, 15, 30, 50 and 75, each times the multiplier.
    for (size_t i = 0; i < n; ++i) {
        changeGearRawSpeedValues[i] = gearFraction * static_cast<float>(i + 1);
        changeGearRealSpeedValues_[i] = changeGearRawSpeedValues[i] * GameData::rawToRealSpeedMultiplier;
        if (i > 0) {
            changeGearRealSpeedValues_[i] += changeGearRealSpeedValues_[i - 1];
        }
    }
}

float GearboxModule::getGearFraction(const std::vector<float>& gearRatios) const {
    // Capped like the table in initializeModule, so the widths still add up to the top speed when
    // the list is too long.
    const size_t n = std::min(gearRatios.size(), kMaxGears);
    const unsigned sum = static_cast<unsigned>(n * (n + 1) / 2);
    return sum > 0 ? static_cast<float>(master().MaximalRawCarSpeed()) / static_cast<float>(sum) : 0.0f;
}

void GearboxModule::updateModule(Controls controls) {
    controls_ = controls;
    updateCurrentGear();
}

void GearboxModule::updateCurrentGear() {
    BasePlayerCar& car = master();
    const float s = car.carDashboard.actualRealSpeed;
    const std::vector<float>& ends = changeGearRealSpeedValues_;
    // Index 0 is never tested: gear 1 is only the start gear, and a car that slows below its
    // end stays in gear 2. Speeds on a band edge or above the top keep the current gear.
    for (size_t i = 1; i < ends.size(); ++i) {
        if (ends[i - 1] < s && s < ends[i]) {
            car.setCurrentRealGear(static_cast<uint8_t>(i + 1));
            car.setCurrentRawGear(static_cast<uint8_t>(i));
        }
    }
}

engine::Routine GearboxModule::changeGear() {
    BasePlayerCar* car = master_;
    car->setIsChangingGear(true);
    co_await engine::nextFrame();
}

} // namespace velkora
