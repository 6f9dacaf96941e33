#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

// The random path of a position shake, as offsets from the shaken object's own position.
// The path starts at offset 0 and runs through `waypoints` in equal time steps; the last
// waypoint is 0, so a finished shake leaves the object where it was.
class ShakePath {
public:
    // Fills `out` with max(2, round(vibrato * duration)) waypoints. Each direction is the
    // opposite of the previous one turned by a random angle of up to `randomness` degrees
    // (0..180); each offset is that unit direction scaled per axis by `strength` (so every
    // axis stays within its strength), fading linearly to 0 with `fadeOut`. Axes of strength 0
    // never move. Draws from engine::Random. Reuses the capacity of `out`.
    static void build(std::vector<glm::vec3>& out, float duration, const glm::vec3& strength, int vibrato,
                      float randomness, bool fadeOut);

    // Offset at normalized time t (clamped to [0, 1]); linear between waypoints.
    static glm::vec3 sample(const std::vector<glm::vec3>& waypoints, float t);
};

} // namespace engine
