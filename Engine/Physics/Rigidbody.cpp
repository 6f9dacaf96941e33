/*
 * Gives a body one set of accessors whether or not it is in the physics world at the moment. The
 * null state of id_ decides the path: getters read through state(), and setters and addForce go to
 * the world while the id is set. Otherwise they work on settings_, which holds the values until
 * the body joins. onEnable must run before the world can be reached, since it is where system_
 * gets its value.
 */
#include "Engine/Physics/Rigidbody.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Physics/PhysicsSystem.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// The world checks values itself; these checks cover a body that is not in the world yet,
// with the same rules, so a bad value never replaces a good one.
bool acceptMass(float mass, float kept) {
    // NaN fails the first comparison and infinity fails isfinite. Zero is refused too, which
    // matters because addForce divides by the kept mass.
    if (mass > 0.0f && std::isfinite(mass)) {
        return true;
    }
    Log::warning("Rigidbody::setMass: mass must be positive; keeping " + std::to_string(kept));
    return false;
}

// Differs from acceptMass in that zero passes. The text in what names the calling setter, so both
// drag setters can share this check and still log which one refused.
bool acceptDrag(const char* what, float drag, float kept) {
    if (drag >= 0.0f && std::isfinite(drag)) {
        return true;
    }
    Log::warning(std::string("Rigidbody::") + what + ": drag must not be negative; keeping " +
                 std::to_string(kept));
    return false;
}

} // namespace

// The reference may point into the world's own storage, so the getters copy out one field at once
// and don't hold on to it. If the world has no body for the id, the kept settings answer instead.
const BodyDesc& Rigidbody::state() const {
    if (!id_.isNull()) {
        if (const BodyDesc* live = system_->world_.body(id_)) {
            return *live;
        }
    }
    return settings_;
}

float Rigidbody::mass() const {
    return state().mass;
}
bool Rigidbody::useGravity() const {
    return state().useGravity;
}
bool Rigidbody::isKinematic() const {
    return state().isKinematic;
}
glm::vec3 Rigidbody::velocity() const {
    return state().velocity;
}
glm::vec3 Rigidbody::angularVelocity() const {
    return state().angularVelocity;
}
Constraints Rigidbody::constraints() const {
    return state().constraints;
}
float Rigidbody::drag() const {
    return state().drag;
}
float Rigidbody::angularDrag() const {
    return state().angularDrag;
}

// While registered, the value goes only to the world and settings_.mass stays as it was; mass()
// then reads the live body.
void Rigidbody::setMass(float mass) {
    if (!id_.isNull()) {
        system_->world_.setMass(id_, mass);
    } else if (acceptMass(mass, settings_.mass)) {
        settings_.mass = mass;
    }
}

// This setter, like those for the kinematic flag, velocities and constraints, has no value check,
// so it writes settings_ in both cases and then forwards to the world.
void Rigidbody::setUseGravity(bool useGravity) {
    settings_.useGravity = useGravity;
    if (!id_.isNull()) {
        system_->world_.setUseGravity(id_, useGravity);
    }
}

void Rigidbody::setIsKinematic(bool isKinematic) {
    settings_.isKinematic = isKinematic;
    if (!id_.isNull()) {
        system_->world_.setKinematic(id_, isKinematic);
    }
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    settings_.velocity = velocity;
    if (!id_.isNull()) {
        system_->world_.setVelocity(id_, velocity);
    }
}

void Rigidbody::setAngularVelocity(const glm::vec3& angularVelocity) {
    settings_.angularVelocity = angularVelocity;
    if (!id_.isNull()) {
        system_->world_.setAngularVelocity(id_, angularVelocity);
    }
}

void Rigidbody::setConstraints(Constraints constraints) {
    settings_.constraints = constraints;
    if (!id_.isNull()) {
        system_->world_.setConstraints(id_, constraints);
    }
}

void Rigidbody::setDrag(float drag) {
    if (!id_.isNull()) {
        system_->world_.setDrag(id_, drag);
    } else if (acceptDrag("setDrag", drag, settings_.drag)) {
        settings_.drag = drag;
    }
}

void Rigidbody::setAngularDrag(float angularDrag) {
    if (!id_.isNull()) {
        system_->world_.setAngularDrag(id_, angularDrag);
    } else if (acceptDrag("setAngularDrag", angularDrag, settings_.angularDrag)) {
        settings_.angularDrag = angularDrag;
    }
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!id_.isNull()) {
        system_->world_.addForce(id_, force, mode);
        return;
    }
    // A kinematic body ignores the call here, so its kept velocity changes only through
    // setVelocity.
    if (settings_.isKinematic) {
        return;
    }
    // An impulse is scaled by mass: 6 along x on a mass of 2 adds 3 to the x velocity.
    // VelocityChange would add the full 6.
    if (mode == ForceMode::Impulse) {
        settings_.velocity += force / settings_.mass;
    } else if (mode == ForceMode::VelocityChange) {
        settings_.velocity += force;
    }
}

// system_ is set before the call to registerBody and stays set after onDisable, which is why the
// other methods test id_ and not system_.
void Rigidbody::onEnable() {
    system_ = &runtime().system<PhysicsSystem>();
    system_->registerBody(*this);
}

void Rigidbody::onDisable() {
    // system_ is still null if the component was never enabled, and then there is nothing to
    // unregister.
    if (system_) {
        system_->unregisterBody(*this);
    }
}

} // namespace engine
