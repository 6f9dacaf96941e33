#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// A guarded wrapper of the global time scale: only values in [0, 1] are taken.
class TimeMaster : public engine::Component {
public:
    float TimeFlow() const;
    void setTimeFlow(float value);
    void slowDownGradually() {}
};

} // namespace velkora
