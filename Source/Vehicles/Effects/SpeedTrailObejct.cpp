/*
 * Stretches a set of lines behind the car once it is fast enough. The car arrives through the
 * onPlayerRef event, and until then update leaves the lines collapsed as start set them. One
 * smoothed stretch value, shared by the lines, drives their length, so they grow and shrink
 * together.
 */
#include "Source/Vehicles/Effects/SpeedTrailObejct.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Engine/Effects/LineRenderer.h"
#include "Source/Vehicles/BasePlayerCar.h"

namespace velkora {

void SpeedTrailObejct::awake() {
    initializeCustomMono();
}

void SpeedTrailObejct::subscribe() {
    BasePlayerCar::onPlayerRef.add(this, &SpeedTrailObejct::receivePlayerCarReference);
}

void SpeedTrailObejct::unsubscribe() {
    BasePlayerCar::onPlayerRef.remove(this, &SpeedTrailObejct::receivePlayerCarReference);
}

void SpeedTrailObejct::receivePlayerCarReference(engine::Component* val) {
    // A component that is not a player car casts to null, which stops the updates.
    playerCarReference = dynamic_cast<BasePlayerCar*>(val);
}

void SpeedTrailObejct::start() {
    if (trails.empty()) {
        engine::Log::error("Trails objects list is empty | null");
    }
    for (engine::LineRenderer* line : trails) {
        if (!line) {
            continue;
        }
        line->setPositionCount(bendPointsNumber);
        line->setWidth(startWidth, endWidth);
        line->setColours(startColor, endColor);
        // Points are relative to each line's own object, so the trails move with the car.
        line->setUseWorldSpace(false);
        for (int i = 0; i < bendPointsNumber; ++i) {
            line->setPosition(i, glm::vec3(0.0f));
        }
    }
}

void SpeedTrailObejct::update() {
    const BasePlayerCar* car = playerCarReference.get();
    if (!car) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    const float raw = car->RawDrivingSpeed();
    // A speed of exactly 60 still gives no trail.
    const float target = car->RealDrivingSpeed() > neededSpeedForEffect ? extensionLength : 0.0f;
    for (engine::LineRenderer* line : trails) {
        if (!line) {
            continue;
        }
        // Point 0 stays at the origin as the anchor.
        for (int i = 1; i < bendPointsNumber; ++i) {
            // The stretch advances once per point and line, so adding either makes it settle
            // sooner.
            stretch =
                engine::math::smoothDamp(stretch, target, stretchVelocity, smoothExtensionDelay * dt, dt);
            // With stretch 1, raw speed 30 and 60 frames per second, point 2 lies 1 unit behind.
            pointPosition = {0.0f, 0.0f, -(stretch * static_cast<float>(i) * raw * dt)};
            line->setPosition(i, pointPosition);
        }
    }
}

} // namespace velkora
