#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"

namespace velkora {

// Deactivates its object `timeInSec` seconds of game time after its first frame (once).
class DisableAfter : public engine::Component {
public:
    float timeInSec = 1.0f;

protected:
    void start() override;

private:
    engine::Routine disableLater();
};

} // namespace velkora
