#pragma once

#include "Engine/Render/GL.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Texture;

// A GL buffer rewritten every frame; grows as needed and never shrinks.
class DynamicBuffer {
public:
    DynamicBuffer() = default;
    DynamicBuffer(const DynamicBuffer&) = delete;
    DynamicBuffer& operator=(const DynamicBuffer&) = delete;
    ~DynamicBuffer();

    void upload(GLenum target, const void* data, std::size_t bytes);
    GLuint name() const { return name_; }
    // Forget the name without deleting it (its context is gone).
    void abandon() { name_ = 0; }

private:
    GLuint name_ = 0;
    std::size_t capacity_ = 0;
};

// Interleaved mesh vertex: position, normal, colour (RGBA8), uv.
struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint8_t colour[4];
    float uv[2];
};

// Uploads (or re-uploads after a change) and returns whether the mesh can be drawn. An invalid
// mesh is logged once per version and skipped. `scratch` is reused between calls.
bool prepareMesh(const Mesh& mesh, const std::shared_ptr<const void>& context,
                 std::vector<MeshVertex>& scratch);
// The texture's GL name after uploading it if needed; 0 for an empty texture.
GLuint prepareTexture(const Texture& texture, const std::shared_ptr<const void>& context);

std::uint32_t packColour(float r, float g, float b, float a);

} // namespace engine
