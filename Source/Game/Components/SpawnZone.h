#pragma once

#include "Source/Utilities/CustomMono.h"

namespace velkora {

// The area around the spawn points: busy while a traffic car is within 10 units of it, which
// holds back the next spawn.
class SpawnZone : public CustomMono {
public:
    bool _isBusy = false;

    bool IsBusy() const { return _isBusy; }
    void setIsBusy(bool busy) { _isBusy = busy; }

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;
    void update() override;
};

} // namespace velkora
