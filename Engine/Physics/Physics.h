#pragma once

#include "Engine/Physics/PhysicsSystem.h"

namespace engine {

// Physics queries and settings of the current runtime (Runtime::current()), for code that
// has no runtime at hand.
class Physics {
public:
    static PhysicsSystem& system();

    static std::optional<ColliderHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, std::uint32_t layerMask = ~std::uint32_t{0},
                                              QueryTriggers triggers = QueryTriggers::Ignore);
    static size_t overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                                std::span<BoxCollider*> out, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool checkSphere(const glm::vec3& center, float radius,
                            std::uint32_t layerMask = ~std::uint32_t{0},
                            QueryTriggers triggers = QueryTriggers::Ignore);
    // See PhysicsSystem::syncTransforms.
    static void syncTransforms();
    // Whether contacts and triggers between two layers are reported (all are by default).
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
};

} // namespace engine
