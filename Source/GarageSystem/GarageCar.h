#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Source/Vehicles/WheelsAnchors.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace velkora {

// A car model of the garage, on each car template. The race copies the same template and reads
// the wheel anchors, the body renderer and the parts parent from here.
class GarageCar : public engine::Component {
public:
    // From the template.
    engine::MeshRenderer* bodyMeshObject = nullptr;    // the car body; its material colour is the paint
    engine::Transform* partsParentTransform = nullptr; // parent of the body parts (tilts)
    WheelsAnchors wheelsAnchors;

    // Filled at run time from the catalogue.
    uint16_t cruisespeed = 0;
    uint16_t speedDefalutVal = 0, speedLimitVal = 0, speed = 0;
    uint16_t handlingDefaultVal = 0, handlingLimitVal = 0, handling = 0;
    uint16_t brakingDefaultVal = 0, brakingLimitVal = 0, braking = 0;
    bool isUnlocked = false;
    uint32_t price = 0, diaprice = 0;
    // The wheel copies at each position, entry i for wheel slot i (absent where a wheel
    // template could not be built).
    std::vector<engine::WeakRef<engine::SceneObject>> wheelsFL, wheelsFR, wheelsRL, wheelsRR;

    // Shows the wheel set at `index` (the last set for an index beyond it) and hides the others.
    void visibleWheels(uint8_t index);

    // The colour of the body's material (white without a body renderer).
    glm::vec4 getPaint() const;
    // Sets the body material's colour, only when it differs.
    void setPaint(const glm::vec4& paint);
};

} // namespace velkora
