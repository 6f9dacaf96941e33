/*
 * Shows one wheel set on a garage car and reads or writes its body paint, skipping writes that
 * would change nothing.
 */
#include "Source/GarageSystem/GarageCar.h"

#include "Engine/Scene/MeshRenderer.h"

#include <algorithm>

namespace velkora {

namespace {

void showOnly(std::vector<engine::WeakRef<engine::SceneObject>>& wheels, size_t k) {
    for (size_t i = 0; i < wheels.size(); ++i) {
        engine::SceneObject* wheel = wheels[i].get();
        const bool show = i == k;
        if (wheel && wheel->activeSelf() != show) {
            wheel->setActive(show);
        }
    }
}

} // namespace

void GarageCar::visibleWheels(uint8_t index) {
    const size_t n = wheelsFL.size();
    if (n == 0) {
        return;
    }
    // The empty case has already returned, so n - 1 cannot wrap. With 4 sets, index 2 shows set 2
    // and index 9 shows set 3; the count of wheelsFL sets the limit for all four lists.
    const size_t k = std::min<size_t>(index, n - 1);
    showOnly(wheelsFL, k);
    showOnly(wheelsFR, k);
    showOnly(wheelsRL, k);
    showOnly(wheelsRR, k);
}

glm::vec4 GarageCar::getPaint() const {
    return bodyMeshObject ? bodyMeshObject->material.colour : glm::vec4(1.0f);
}

void GarageCar::setPaint(const glm::vec4& paint) {
    if (bodyMeshObject && bodyMeshObject->material.colour != paint) {
        bodyMeshObject->material.colour = paint;
    }
}

} // namespace velkora
