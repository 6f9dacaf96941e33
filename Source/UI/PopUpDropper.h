#pragma once

#include "Engine/Core/Component.h"

#include <glm/vec3.hpp>

namespace engine {
class RectTransform;
}

namespace velkora {

// A pop-up that glides to a target marker on a smoothing spring and goes back to where it
// started when closed.
class PopUpDropper : public engine::Component {
public:
    engine::SceneObject* rootPopUpPanel = nullptr; // hidden by destroyPopUp
    engine::RectTransform* toLocater = nullptr;    // marks the target position
    engine::RectTransform* thisTransform = nullptr;
    float snapSpeed = 5.0f; // smoothing time, seconds
    glm::vec3 toPosition{0.0f};
    glm::vec3 currentPosition{0.0f};
    glm::vec3 resultPosition{0.0f};
    glm::vec3 velocityVector{0.0f};
    glm::vec3 fromPos{0.0f};

    // Bound to the pop-up's close control.
    void destroyPopUp();

protected:
    void awake() override;
    void start() override;
    void update() override;
};

} // namespace velkora
