/*
 * Eases the current angles towards the desired ones each frame, then places the camera on its
 * sphere and aims it. Drift and swipes change only the desired angles, which keeps the motion
 * smooth.
 */
#include "Source/Vehicles/Cameras/OrbitalCamera.h"

#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Source/Vehicles/Cameras/CameraMath.h"

#include <cmath>

namespace velkora {

glm::vec3 OrbitalCamera::GetCartesian() const {
    const float lat = glm::radians(latitude);
    const float azi = glm::radians(azimuth);
    // With radius 7, azimuth 90 and latitude 20 this gives about (6.58, 2.39, 0).
    return radius * glm::vec3(std::cos(lat) * std::sin(azi), std::sin(lat), std::cos(lat) * std::cos(azi));
}

void OrbitalCamera::MoveSpherical(float deltLat, float deltaAzi) {
    desiredLat += deltLat;
    desiredAzi += deltaAzi;
}

void OrbitalCamera::start() {
    azimuth = desiredAzi;
    latitude = desiredLat;
}

void OrbitalCamera::update() {
    const float dt = engine::Time::deltaTime();
    desiredAzi += azimuthDrift * dt;
    desiredLat = engine::math::clamp(desiredLat, clampLatMin, clampLatMax);
    // At 60 frames per second k is about 0.13; from 0.125 s upwards it stays at 1, so a slow frame
    // lands on the desired angle without overshooting.
    const float k = engine::math::clamp(dt * 8.0f, -1.0f, 1.0f);
    azimuth += (desiredAzi - azimuth) * k;
    latitude += (desiredLat - latitude) * k;
    transform().setPosition(GetCartesian());
    lookAtPoint(transform(), lookAt);
}

} // namespace velkora
