#include "Engine/Scene/SceneCamera.h"

#include "Engine/Core/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::mat4 SceneCamera::perspective(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 16.0f / 9.0f, nearClipPlane,
                            farClipPlane);
}

SceneCamera* SceneCamera::main() {
    if (!Runtime::hasCurrent()) {
        return nullptr;
    }
    Runtime& r = Runtime::current();
    SceneCamera* first = nullptr;
    for (SceneObject* root : r.rootObjects()) {
        std::vector<SceneCamera*> cams;
        root->getComponentsInChildren<SceneCamera>(cams);
        for (SceneCamera* c : cams) {
            if (!c->isActiveAndEnabled()) {
                continue;
            }
            if (c->sceneObject().compareTag("MainCamera")) {
                return c;
            }
            if (!first) {
                first = c;
            }
        }
    }
    return first;
}

} // namespace engine
