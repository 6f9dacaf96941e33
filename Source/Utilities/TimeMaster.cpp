/*
 * Reads and sets the global time scale; a value such as 1.5 is ignored, not clamped.
 */
#include "Source/Utilities/TimeMaster.h"

#include "Engine/Core/Time.h"

namespace velkora {

float TimeMaster::TimeFlow() const { return engine::Time::timeScale(); }

void TimeMaster::setTimeFlow(float value) {
    if (value >= 0.0f && value <= 1.0f) {
        engine::Time::setTimeScale(value);
    }
}

} // namespace velkora
