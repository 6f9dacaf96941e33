#pragma once

#include <glm/glm.hpp>

namespace engine {

class BoxCollider;
class Rigidbody;
class SceneObject;

// What a component's collisionEnter/Stay/Exit receives: the other side of the contact and
// where it touches. The pointers are valid for the duration of the callback.
struct Collision {
    BoxCollider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's rigid body, if it has one
    SceneObject* sceneObject = nullptr;  // the other collider's object
    BoxCollider* thisCollider = nullptr; // the receiving side's collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};           // unit, pointing from the other collider towards this one
    glm::vec3 relativeVelocity{0.0f}; // this side's body velocity minus the other's
    float depth = 0.0f;               // penetration; zero or negative when merely touching
};

} // namespace engine
