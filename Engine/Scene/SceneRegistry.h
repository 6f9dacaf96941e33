#pragma once

#include "Engine/Core/System.h"

#include <cstddef>
#include <vector>

namespace engine {

class Environment;
class MeshRenderer;
class SceneCamera;

// The enabled mesh renderers, cameras and environments of a runtime, so drawing and
// SceneCamera::main() never search the scene. Components join in onEnable and leave in
// onDisable (destroying and deactivating disable first), so every pointer listed is live and
// active. Headless runs keep it too: it costs a vector entry per enabled component.
class SceneRegistry : public System {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Unordered: a renderer that leaves takes the last one's place.
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
    // In the order they were enabled.
    const std::vector<SceneCamera*>& cameras() const { return cameras_; }
    const std::vector<Environment*>& environments() const { return environments_; }

    // The first enabled camera tagged "MainCamera", else the first enabled one; nullptr without
    // any. A scan of the (few) enabled cameras, so a tag changed at any time is seen at once.
    SceneCamera* mainCamera() const;
    // The environment enabled last (a scene's own wins over one that survived a load), or nullptr.
    Environment* environment() const { return environments_.empty() ? nullptr : environments_.back(); }

    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(SceneCamera& camera);
    void remove(SceneCamera& camera);
    void add(Environment& environment);
    void remove(Environment& environment);

private:
    std::vector<MeshRenderer*> meshes_;
    std::vector<SceneCamera*> cameras_;
    std::vector<Environment*> environments_;
};

} // namespace engine
