/*
 * Steps through a list of items: each one activates its target and runs its calls, and update
 * moves on once none of the objects it waits for is active in the hierarchy.
 */
#include "Source/UI/Behaviours/SeriesEnabler.h"

#include <algorithm>

namespace velkora {

void SeriesEnabler::ExecuteSeries() {
    runItem(0);
}

void SeriesEnabler::RunNextItem() {
    runItem(current_ + 1);
}

void SeriesEnabler::runItem(int index) {
    if (index < 0 || index >= static_cast<int>(sequence.size())) {
        running_ = false;
        return;
    }
    // Set before the calls run, so a call that uses RunNextItem advances from this item.
    current_ = index;
    running_ = true;
    SeriesItem& item = sequence[static_cast<size_t>(index)];
    if (item.targetToEnable) {
        item.targetToEnable->setActive(true);
    }
    item.runOnEnable.invoke();
}

void SeriesEnabler::update() {
    if (!running_) {
        return;
    }
    const SeriesItem& item = sequence[static_cast<size_t>(current_)];
    const bool waiting =
        std::any_of(item.targetsWaitDisabled.begin(), item.targetsWaitDisabled.end(),
                    [](const engine::SceneObject* o) { return o && o->activeInHierarchy(); });
    if (!waiting) {
        RunNextItem();
    }
}

} // namespace velkora
