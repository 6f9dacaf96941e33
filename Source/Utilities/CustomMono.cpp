/*
 * Looks up the object's own parts once; a subclass must call initializeCustomMono itself, as
 * ScorePopUp does in awake, before using the pointers.
 */
#include "Source/Utilities/CustomMono.h"

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/Rigidbody.h"

namespace velkora {

void CustomMono::initializeCustomMono() {
    cSceneObject = &sceneObject();
    cTransform = &transform();
    if (auto* body = getComponent<engine::Rigidbody>()) {
        cRigidBody = body;
    }
    if (auto* box = getComponent<engine::BoxCollider>()) {
        cBoxCollider = box;
    }
}

} // namespace velkora
