/*
 * Holds the process's one Java bridge and empties its message queue once per frame. Each message
 * is tried on the root objects in turn, and deliver() searches each tree until a receiver accepts
 * it.
 */
#include "Engine/Services/JavaBridge/Java.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

#include <vector>

namespace engine {

namespace {
std::unique_ptr<JavaBridge>& current() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}

// The first active object named `name` (depth first from the roots) with a receiver that takes
// the message.
bool deliver(Transform& t, const JavaMessage& m) {
    SceneObject& o = t.sceneObject();
    // An inactive object ends the search of its whole branch, children included.
    if (!o.activeInHierarchy()) {
        return false;
    }
    if (o.name() == m.objectName) {
        std::vector<IJavaMessageReceiver*> receivers;
        o.getComponents<IJavaMessageReceiver>(receivers);
        for (IJavaMessageReceiver* receiver : receivers) {
            // A refusal doesn't end the search: the object's other receivers come next, then its
            // children, then the rest of the tree.
            if (receiver->receiveJavaMessage(m.method, m.argument)) {
                return true;
            }
        }
    }
    for (Transform* child : t.children()) {
        if (deliver(*child, m)) {
            return true;
        }
    }
    return false;
}
} // namespace

std::unique_ptr<JavaBridge> Java::install(std::unique_ptr<JavaBridge> bridge) {
    std::swap(current(), bridge);
    return bridge;
}

JavaBridge& Java::bridge() {
    if (!current()) {
        current() = std::make_unique<UnavailableJavaBridge>();
    }
    return *current();
}

void JavaMessageSystem::beginFrame(Runtime& runtime) {
    // Asks current() instead of bridge(), which would install the unavailable bridge as a side
    // effect.
    if (!current()) {
        return;
    }
    for (const JavaMessage& m : current()->takeMessages()) {
        bool taken = false;
        for (SceneObject* root : runtime.rootObjects()) {
            // The assignment is intended: it keeps the result for the warning below.
            if ((taken = deliver(root->transform(), m))) {
                break;
            }
        }
        if (!taken) {
            Log::warning("Java message " + m.method + " for '" + m.objectName + "' has no receiver");
        }
    }
}

} // namespace engine
