/*
 * Flips a component's own enabled flag and delivers the matching callback through the runtime,
 * which also runs and stops its timed sequences.
 */
#include "Engine/Core/Component.h"

#include "Engine/Core/Runtime.h"

namespace engine {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || gone_) {
        return;
    }
    enabled_ = enabled;
    // Before awake only the flag is stored; awakeAndEnable reads it later.
    if (!awoken_ || !owner_->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        runtime().callEnable(*this);
    } else {
        runtime().callDisable(*this);
    }
}

void Component::startRoutine(Routine routine) { runtime().startRoutine(*this, std::move(routine)); }

void Component::stopAllRoutines() { runtime().stopRoutines(*this); }

} // namespace engine
