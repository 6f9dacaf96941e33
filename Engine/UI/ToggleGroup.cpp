/*
 * Holds the list of joined toggles, each once, and turns the others off when one goes on. Both
 * sweeps walk a copy, since change events may make toggles join or leave.
 */
#include "Engine/UI/ToggleGroup.h"

#include "Engine/UI/Toggle.h"

#include <algorithm>

namespace engine {

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    const bool allow = allowSwitchOff_;
    // Lifted for the sweep, as Toggle::set would otherwise keep the last one on.
    allowSwitchOff_ = true;
    const std::vector<Toggle*> list = toggles_; // change handlers may leave the group
    for (Toggle* t : list) {
        if (notify) {
            t->setIsOn(false);
        } else {
            t->setIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff_ = allow;
}

void ToggleGroup::add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) {
        toggles_.push_back(&toggle);
    }
}

void ToggleGroup::remove(Toggle& toggle) {
    std::erase(toggles_, &toggle);
}

void ToggleGroup::notifyToggleOn(Toggle& on, bool notify) {
    const std::vector<Toggle*> list = toggles_;
    for (Toggle* t : list) {
        // A toggle that left during an earlier handler is skipped, as its pointer may no longer be
        // valid.
        if (t == &on || std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) {
            continue;
        }
        if (notify) {
            t->setIsOn(false);
        } else {
            t->setIsOnWithoutNotify(false);
        }
    }
}

} // namespace engine
