#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Render/DrawTypes.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <limits>
#include <memory>

namespace engine {

class SceneRegistry;

// Draws a mesh at its object's world placement with a material. The component's enabled flag
// (and its object's activation) shows or hides it: enabled renderers are listed in the
// runtime's SceneRegistry, which is all the drawing side looks at.
//
// The mesh is shared and read-only; the material belongs to this renderer, so a paint change
// (material.colour) or a scrolling texture (material.textureOffset) touches only this one.
// With castsBlobShadow a soft dark ellipse of shadowSize (across, along; times the object's
// scale) lies on the ground under the object, turned with its heading.
class MeshRenderer : public Component {
public:
    static constexpr bool kNoFrameCalls = true;

public:
    std::shared_ptr<const Mesh> mesh;
    Material material;
    bool castsBlobShadow = false;
    glm::vec2 shadowSize{2.0f, 4.5f};
    float shadowAlpha = 0.5f;

    // The shadow under the object this frame (only meaningful with castsBlobShadow).
    BlobShadow blobShadow() const;
    bool listed() const { return registryIndex_ != kNotListed; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class SceneRegistry;
    static constexpr std::size_t kNotListed = std::numeric_limits<std::size_t>::max();
    std::size_t registryIndex_ = kNotListed;
};

} // namespace engine
