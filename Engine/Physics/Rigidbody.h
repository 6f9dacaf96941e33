#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Physics/PhysicsTypes.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class PhysicsSystem;

// A rigid body for its object and the box colliders below it (down to the next Rigidbody).
// Before each physics step the body takes its object's transform; after it, a non-kinematic
// body that moved writes its position and rotation back. Values set while the component is
// not taking part (before it is enabled, say) are kept and applied when it joins.
class Rigidbody : public Component {
public:
    static constexpr bool kNoFrameCalls = true;

public:
    float mass() const;
    void setMass(float mass);
    bool useGravity() const;
    void setUseGravity(bool useGravity);
    bool isKinematic() const;
    void setIsKinematic(bool isKinematic);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& angularVelocity);
    Constraints constraints() const;
    void setConstraints(Constraints constraints);
    float drag() const;
    void setDrag(float drag);
    float angularDrag() const;
    void setAngularDrag(float angularDrag);
    // Without a physics world (the component is disabled) only the velocity changes count:
    // Impulse and VelocityChange act at once, Force is dropped.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // The body in the physics world while it takes part; null otherwise.
    BodyId bodyId() const { return id_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;

    // The live state while registered, else the kept settings.
    const BodyDesc& state() const;

    BodyDesc settings_;
    BodyId id_;
    PhysicsSystem* system_ = nullptr;
};

} // namespace engine
