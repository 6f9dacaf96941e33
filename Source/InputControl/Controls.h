#pragma once

namespace velkora {

// The per-frame control record, copied by value from the input master to the player's car
// and its modules.
struct Controls {
    float driveInput = 0.0f; // -1 full brake .. +1 full gas
    float steerInput = 0.0f; // positive is right
    bool isUsingHorn = false;

    Controls() = default;
    Controls(float drive, float steer, bool horn) : driveInput(drive), steerInput(steer), isUsingHorn(horn) {}
};

} // namespace velkora
