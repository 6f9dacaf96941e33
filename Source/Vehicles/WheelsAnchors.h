#pragma once

namespace engine {
class Transform;
}

namespace velkora {

// The four nodes of a car model where the wheels are placed. They belong to the car's own
// hierarchy, so they live as long as the car.
struct WheelsAnchors {
    engine::Transform* anchorFL = nullptr;
    engine::Transform* anchorFR = nullptr;
    engine::Transform* anchorRL = nullptr;
    engine::Transform* anchorRR = nullptr;

    WheelsAnchors() = default;
    WheelsAnchors(engine::Transform* fl, engine::Transform* fr, engine::Transform* rl, engine::Transform* rr)
        : anchorFL(fl), anchorFR(fr), anchorRL(rl), anchorRR(rr) {}
};

} // namespace velkora
