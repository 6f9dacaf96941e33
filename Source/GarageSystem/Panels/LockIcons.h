#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class Image;
}

namespace velkora {

// A hand-placed lock icon over one paint slot: the image on the same object shows exactly while
// that paint is locked.
class UpdatePaintLockIcon : public engine::Component {
public:
    int paintIndex = 0;
    engine::Image* lockIcon = nullptr; // taken from its own object at the first frame

protected:
    void start() override;
    void update() override;
};

// The same for one wheel set.
class UpdateWheelLockIcon : public engine::Component {
public:
    int wheelIndex = 0;
    engine::Image* lockIcon = nullptr;

protected:
    void start() override;
    void update() override;
};

} // namespace velkora
