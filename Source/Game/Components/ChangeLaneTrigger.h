#pragma once

#include "Source/Utilities/CustomMono.h"

#include <string>

namespace velkora {

// A proximity sensor that can sit on a car: it remembers the last collider that entered it and
// whether its surroundings (5 units) are clear. The traffic driving does not consult it.
class ChangeLaneTrigger : public CustomMono {
public:
    static constexpr float kPerimeterRadius = 5.0f;
    static constexpr size_t kNameRoom = 48;

    std::string _objectNameInRange;
    bool _isPerimeterClear = false;
    float counter = 0.0f;
    float timer = 1.0f; // seconds between two fresh looks

    // Room for the names it will hold (a car's name and pool number), made when the car is
    // built, so a contact in the race copies without allocating.
    ChangeLaneTrigger() { _objectNameInRange.reserve(kNameRoom); }

    const std::string& ObjectNameInRange() const { return _objectNameInRange; }
    void setObjectNameInRange(const std::string& name) {
        if (_objectNameInRange != name) {
            _objectNameInRange = name;
        }
    }
    bool IsPerimeterClear() const { return _isPerimeterClear; }
    void setIsPerimeterClear(bool clear) { _isPerimeterClear = clear; }

    void triggerEnter(engine::BoxCollider& other) override;
    void triggerExit(engine::BoxCollider& other) override;

protected:
    void awake() override;
    void start() override;
    void update() override;
};

} // namespace velkora
