/*
 * Keeps three lists of raw, unowned pointers that components join and leave themselves. Mesh
 * renderers store their own slot, so leaving takes constant time but disturbs the order. Cameras
 * and environments are searched linearly and keep their order, which decides the main camera and
 * the winning environment.
 */
#include "Engine/Scene/SceneRegistry.h"

#include "Engine/Scene/Environment.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Engine/Scene/SceneCamera.h"

#include <algorithm>

namespace engine {

namespace {
template <class T> void addOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
    }
}
} // namespace

SceneCamera* SceneRegistry::mainCamera() const {
    for (SceneCamera* camera : cameras_) {
        if (camera->sceneObject().compareTag(kMainCameraTag)) {
            return camera;
        }
    }
    return cameras_.empty() ? nullptr : cameras_.front();
}

void SceneRegistry::add(MeshRenderer& renderer) {
    if (renderer.registryIndex_ != MeshRenderer::kNotListed) {
        return;
    }
    renderer.registryIndex_ = meshes_.size();
    meshes_.push_back(&renderer);
}

void SceneRegistry::remove(MeshRenderer& renderer) {
    const std::size_t i = renderer.registryIndex_;
    // Rejects an unlisted renderer, whose index is the maximum value, and one whose slot here
    // holds another.
    if (i >= meshes_.size() || meshes_[i] != &renderer) {
        return;
    }
    MeshRenderer* last = meshes_.back();
    meshes_[i] = last;
    // Must precede the reset below: when the renderer is itself the last entry, this line writes
    // to it too.
    last->registryIndex_ = i;
    meshes_.pop_back();
    renderer.registryIndex_ = MeshRenderer::kNotListed;
}

void SceneRegistry::add(SceneCamera& camera) {
    addOnce(cameras_, camera);
}
void SceneRegistry::remove(SceneCamera& camera) {
    std::erase(cameras_, &camera);
}
void SceneRegistry::add(Environment& environment) {
    addOnce(environments_, environment);
}
void SceneRegistry::remove(Environment& environment) {
    std::erase(environments_, &environment);
}

} // namespace engine
