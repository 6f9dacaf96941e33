/*
 * Deactivates its object on waking unless the run is an editor run.
 */
#include "Source/DevTools/EditorOnly.h"

#include "Engine/Core/Runtime.h"

namespace velkora {

void EditorOnly::awake() {
    if (!runtime().isEditor()) {
        sceneObject().setActive(false);
    }
}

} // namespace velkora
