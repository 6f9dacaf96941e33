#pragma once

#include "Engine/Core/WeakRef.h"
#include "Source/Utilities/CustomMono.h"
#include "Source/Utilities/IMessaging.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {
class LineRenderer;
}

namespace velkora {

class BasePlayerCar;

// Speed trails: thin lines that stretch behind the car above a shown speed, in proportion to
// how far the road moves each frame.
class SpeedTrailObejct : public CustomMono, public IMessaging {
public:
    float startWidth = 0.075f;
    float endWidth = 0.001f;
    int bendPointsNumber = 3;
    float trailSway = 0.34f;            // carried, not used
    float neededSpeedForEffect = 60.0f; // shown speed
    float smoothExtensionDelay = 10.0f; // smoothing time of the stretch, in frames
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.6f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float extensionLength = 1.0f;
    std::vector<engine::LineRenderer*> trails; // lines on this object's children
    glm::vec3 pointPosition{0.0f};
    float stretch = 0.0f;
    float stretchVelocity = 0.0f;
    engine::WeakRef<BasePlayerCar> playerCarReference;

    void receivePlayerCarReference(engine::Component* val);
    void subscribe() override;
    void unsubscribe() override;

protected:
    void awake() override;
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void start() override;
    void update() override;
};

} // namespace velkora
