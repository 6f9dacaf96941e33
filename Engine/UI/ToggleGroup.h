#pragma once

#include "Engine/Core/Component.h"

#include <vector>

namespace engine {

class Toggle;

// Keeps at most one of its toggles on. Without allowSwitchOff the one that is on cannot be
// turned off by itself (a click on it leaves it on); turning another one on turns it off.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    bool anyTogglesOn() const;
    // Turns every toggle off (also without allowSwitchOff), running their change events.
    void setAllTogglesOff(bool notify = true);
    // The enabled toggles of the group, in the order they joined.
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    friend class Toggle;
    void add(Toggle& toggle);
    void remove(Toggle& toggle);
    // `on` was turned on: every other toggle goes off.
    void notifyToggleOn(Toggle& on, bool notify);

    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_; // toggles leave in their onDisable, before they can go away
};

} // namespace engine
