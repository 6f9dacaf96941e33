/*
 * Claims an identifier at awake in a map shared by all instances; an object that finds its
 * identifier taken is destroyed.
 */
#include "Source/Utilities/OnlyOneOfThisObject.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace velkora {

std::map<std::string, OnlyOneOfThisObject*>& OnlyOneOfThisObject::InstanceLookup() {
    // Built on the first call, so it exists whichever object wakes first.
    static std::map<std::string, OnlyOneOfThisObject*> lookup;
    return lookup;
}

void OnlyOneOfThisObject::awake() {
    auto& lookup = InstanceLookup();
    // An empty identifier counts like another, so two objects without one also clash.
    if (lookup.count(objectIdentifier) != 0) {
        engine::Log::info("Only one of this object allow: " + objectIdentifier + " Destroying... " +
                          sceneObject().name() + " (SceneObject)");
        runtime().destroy(&sceneObject());
        return;
    }
    // Only the key is tested later; the stored pointer is never dereferenced.
    lookup[objectIdentifier] = this;
    if (dontDestroyOnLoad) {
        runtime().dontDestroyOnLoad(&sceneObject());
    }
}

} // namespace velkora
