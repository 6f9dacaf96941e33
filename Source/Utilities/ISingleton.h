#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/WeakRef.h"

namespace velkora {

// One live instance per class, reached through the class's static `instance`.
class ISingleton {
public:
    virtual ~ISingleton() = default;
    // Registers the component as its class's instance; called first thing at creation.
    virtual void singleton() = 0;

protected:
    // The registration shared by every singleton: if `instance` refers to a live object the
    // newcomer's whole scene object is destroyed at once; otherwise the newcomer becomes the
    // instance. An instance whose object was destroyed counts as absent. Returns whether the
    // newcomer was registered.
    template <class T>
    static bool registerInstance(engine::WeakRef<T>& instance, T* self) {
        if (instance) {
            self->runtime().destroyImmediate(&self->sceneObject());
            return false;
        }
        instance = self;
        return true;
    }
};

} // namespace velkora
