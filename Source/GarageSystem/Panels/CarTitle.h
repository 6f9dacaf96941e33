#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class Text;
}

namespace velkora {

// The shown car's name from the catalogue, and a lock badge while the car is locked.
class CarTitle : public engine::Component {
public:
    engine::Text* nameText = nullptr;
    engine::SceneObject* lockedBadge = nullptr;

protected:
    void update() override;
};

} // namespace velkora
