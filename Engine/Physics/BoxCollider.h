#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Physics/PhysicsTypes.h"

#include <glm/glm.hpp>

namespace engine {

class PhysicsSystem;
class Rigidbody;

// A box-shaped collider on its object: `center` and `size` in the object's space, scaled by
// its transform. It takes part in physics while it is enabled and its object is active, on
// its object's layer. A collider moves with the nearest Rigidbody on its object or an
// ancestor (found when either is enabled); without one it is static.
//
// Disabling the collider, deactivating its object or destroying it ends its contacts at
// once: both sides receive their exit callbacks during that call. Enabling it again reports
// its contacts afresh at the next physics step.
class BoxCollider : public Component {
public:
    static constexpr bool kNoFrameCalls = true;

public:
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool isTrigger);

    // The body this collider moves with, or nullptr.
    Rigidbody* attachedRigidbody() const { return attachedRigidbody_; }
    // The collider in the physics world while it takes part; null otherwise.
    ColliderId colliderId() const { return id_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
    bool isTrigger_ = false;
    ColliderId id_;
    PhysicsSystem* system_ = nullptr;
    Rigidbody* attachedRigidbody_ = nullptr;
};

} // namespace engine
