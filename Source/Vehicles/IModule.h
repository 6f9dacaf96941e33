#pragma once

#include "Source/InputControl/Controls.h"

namespace velkora {

class BasePlayerCar;

// One of the player car's five modules: a plain object owned by the car, built with the car and
// a control record, initialized once at the car's start and updated every frame of a running
// race with the car's copy of the controls.
class IModule {
public:
    virtual ~IModule() = default;
    IModule(const IModule&) = delete;
    IModule& operator=(const IModule&) = delete;

    BasePlayerCar& master() const { return *master_; }
    const Controls& controls() const { return controls_; }

    virtual void updateModule(Controls controls) = 0;
    virtual void initializeModule() = 0;

protected:
    IModule(BasePlayerCar& master, Controls controls) : master_(&master), controls_(controls) {}

    // The car owns its modules, so it outlives them.
    BasePlayerCar* master_;
    Controls controls_;
};

} // namespace velkora
