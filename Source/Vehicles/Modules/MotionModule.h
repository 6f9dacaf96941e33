#pragma once

#include "Source/Vehicles/IModule.h"

namespace velkora {

// Spins the four wheels with the driving speed and turns the front ones with the steering.
class MotionModule : public IModule {
public:
    MotionModule(BasePlayerCar& master, Controls controls) : IModule(master, controls) {}

    void initializeModule() override {}
    void updateModule(Controls controls) override;
};

} // namespace velkora
