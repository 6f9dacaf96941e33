#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Runtime.h"

namespace velkora {

// Marks its object to survive scene loads.
class DoNotDestroy : public engine::Component {
protected:
    void awake() override { runtime().dontDestroyOnLoad(&sceneObject()); }
};

} // namespace velkora
