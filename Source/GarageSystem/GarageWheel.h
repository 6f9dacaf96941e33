#pragma once

#include "Engine/Core/Component.h"

#include <cstdint>

namespace velkora {

// A wheel-set model of the garage, on each wheel template; filled at run time.
class GarageWheel : public engine::Component {
public:
    bool isUnlocked = false;
    uint32_t price = 0;
};

} // namespace velkora
