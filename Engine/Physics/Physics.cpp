/*
 * Forwards each static call to the PhysicsSystem of whatever runtime is current at that moment,
 * keeping no state of its own.
 */
#include "Engine/Physics/Physics.h"

#include "Engine/Core/Runtime.h"

namespace engine {

PhysicsSystem& Physics::system() {
    return Runtime::current().system<PhysicsSystem>();
}

std::optional<ColliderHit> Physics::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            QueryTriggers triggers) {
    return system().raycast(origin, direction, maxDistance, layerMask, triggers);
}

size_t Physics::overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                              std::span<BoxCollider*> out, QueryTriggers triggers) {
    // Writes only the first min(result, out.size()) entries of out, so bound any loop over out by
    // both.
    return system().overlapSphere(center, radius, layerMask, out, triggers);
}

bool Physics::checkSphere(const glm::vec3& center, float radius, std::uint32_t layerMask,
                          QueryTriggers triggers) {
    return system().checkSphere(center, radius, layerMask, triggers);
}

void Physics::syncTransforms() {
    // Queries do not sync by themselves: a transform moved since the last sync is still found at
    // its old pose until this or the next fixed step.
    system().syncTransforms();
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The matrix stores "collides", hence the negation: ignoring 3 and 5 clears bit 5 of row 3 and
    // bit 3 of row 5. A layer outside 0 to 31 changes nothing.
    system().layerMatrix().setCollision(layerA, layerB, !ignore);
}

} // namespace engine
