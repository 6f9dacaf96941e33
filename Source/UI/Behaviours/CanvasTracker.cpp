/*
 * Gathers the touch receivers below the runtime's root objects into a list that
 * PanelTweenAnimation switches through Instance(), and checks each frame for a touch block that
 * has lasted too long.
 */
#include "Source/UI/Behaviours/CanvasTracker.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/TouchReceiver.h"
#include "Source/UI/Behaviours/PanelTweenAnimation.h"

namespace velkora {

CanvasTracker* CanvasTracker::Instance() {
    if (CanvasTracker* registered = instance_.get()) {
        return registered;
    }
    if (!engine::Runtime::hasCurrent()) {
        return nullptr;
    }
    // Covers calls made before a tracker's awake has registered one.
    CanvasTracker* found = engine::Runtime::current().findComponent<CanvasTracker>();
    instance_ = found;
    return found;
}

void CanvasTracker::awake() {
    if (!instance_.get()) {
        instance_ = this;
    }
    if (autoAcquireCanvas) {
        acquireCanvases();
    }
}

void CanvasTracker::acquireCanvases() {
    // Rebuilt from scratch as a snapshot: receivers created later are not picked up until this
    // runs again.
    graphicRaycasters.clear();
    std::vector<engine::TouchReceiver*> found;
    for (engine::SceneObject* root : runtime().rootObjects()) {
        root->getComponentsInChildren<engine::TouchReceiver>(found, true);
    }
    for (engine::TouchReceiver* r : found) {
        graphicRaycasters.emplace_back(r);
    }
}

void CanvasTracker::update() {
    PanelTweenAnimation::releaseStaleBlock();
}

} // namespace velkora
