/*
 * Uploads CPU-side meshes and textures to GL on demand and keeps a growing buffer for streamed
 * data. prepareMesh and prepareTexture compare the version and context kept in the resource's own
 * gpu record with the current ones. On a match they return the cached result; otherwise they
 * upload and update the record. A context mismatch first zeroes the names, so new ones are
 * generated. The GL calls act on whichever context is current, so the caller must make the right
 * one current first.
 */
#include "Engine/Render/GlResources.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/Texture.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstring>

namespace engine {

DynamicBuffer::~DynamicBuffer() {
    // Name 0 means nothing was uploaded or abandon() was called; no GL call is made then, so no
    // context is needed.
    if (name_) {
        glDeleteBuffers(1, &name_);
    }
}

void DynamicBuffer::upload(GLenum target, const void* data, std::size_t bytes) {
    if (!name_) {
        glGenBuffers(1, &name_);
    }
    glBindBuffer(target, name_);
    // The bind comes before this test, so the buffer is bound to the target even when there is
    // nothing to copy.
    if (bytes == 0) {
        return;
    }
    if (bytes > capacity_) {
        // Doubling keeps regrowth rare: a first upload of 100 bytes gives 4096, 5000 then gives
        // 8192, and 20000 then gives 20000 because twice 8192 is too little.
        capacity_ = std::max(bytes, capacity_ * 2);
        capacity_ = std::max<std::size_t>(capacity_, 4096);
    }
    // Respecify the whole store so the driver need not wait for last frame's draws.
    glBufferData(target, GLsizeiptr(capacity_), nullptr, GL_STREAM_DRAW);
    // Only these first bytes are defined after the respecify; the rest of the store must not be
    // drawn from.
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
}

// Adding 0.5 before the truncating cast rounds to the nearest byte: (1, 0.5, 0, 1) gives 255, 128,
// 0, 255, which is 0xFF0080FF. The clamp keeps a channel from spilling into its neighbour's bits.
std::uint32_t packColour(float r, float g, float b, float a) {
    const auto c = [](float v) { return std::uint32_t(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Memory order R, G, B, A on a little-endian machine.
    return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
}

bool prepareMesh(const Mesh& mesh, const std::shared_ptr<const void>& context,
                 std::vector<MeshVertex>& scratch) {
    GpuMeshNames& gpu = mesh.gpu();
    if (gpu.version == mesh.version() && gpu.uploadedTo(context)) {
        return gpu.valid;
    }
    if (!gpu.uploadedTo(context)) {
        // Names from a dead (or another) context are not ours to free here.
        gpu.vao = gpu.vertexBuffer = gpu.indexBuffer = 0;
        gpu.context = context;
    }
    // Recorded before validation so that a failure is remembered too: the early return then
    // answers false without validating or logging again.
    gpu.version = mesh.version();
    const std::string problem = mesh.validate();
    if (!problem.empty()) {
        Log::error("Mesh: " + problem + "; not drawn");
        gpu.valid = false;
        return false;
    }
    const std::size_t n = mesh.vertexCount();
    // Each field is overwritten below, so leftovers from the previous mesh do no harm.
    scratch.resize(n);
    const auto& pos = mesh.positions();
    const auto& nrm = mesh.normals();
    const auto& col = mesh.colours();
    const auto& uv = mesh.uvs();
    for (std::size_t i = 0; i < n; ++i) {
        MeshVertex& v = scratch[i];
        std::memcpy(v.position, &pos[i], sizeof(v.position));
        const glm::vec3 normal = nrm.empty() ? glm::vec3(0, 1, 0) : nrm[i];
        std::memcpy(v.normal, &normal, sizeof(v.normal));
        const glm::vec4 c = col.empty() ? glm::vec4(1.0f) : col[i];
        const std::uint32_t packed = packColour(c.r, c.g, c.b, c.a);
        std::memcpy(v.colour, &packed, 4);
        const glm::vec2 t = uv.empty() ? glm::vec2(0.0f) : uv[i];
        std::memcpy(v.uv, &t, sizeof(v.uv));
    }
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    // The VAO records the attribute setup that follows, and each glVertexAttribPointer captures
    // the buffer bound to GL_ARRAY_BUFFER at that moment, so both binds must come first.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(MeshVertex)), scratch.data(), GL_STATIC_DRAW);
    // 36 bytes, with the fields at offsets 0, 12, 24 and 28.
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // Per-instance attributes (4..12) are pointed at the frame's instance buffer per batch.
    for (GLuint a = 4; a <= 12; ++a) {
        // Enable flags and divisors are VAO state, so setting them once lasts. Divisor 1 advances
        // the attribute once per instance instead of once per vertex.
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The index buffer binding is part of the VAO as well, so it must be made before the VAO is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indexCount() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = GLsizei(mesh.indexCount());
    gpu.valid = true;
    return true;
}

GLuint prepareTexture(const Texture& texture, const std::shared_ptr<const void>& context) {
    GpuTextureName& gpu = texture.gpu();
    if (gpu.version == texture.version() && gpu.uploadedTo(context)) {
        return gpu.texture;
    }
    if (!gpu.uploadedTo(context)) {
        // As with meshes, a name from another context is dropped, not deleted; 0 makes the code
        // below generate a new one.
        gpu.texture = 0;
        gpu.context = context;
    }
    gpu.version = texture.version();
    if (texture.empty()) {
        return 0;
    }
    if (!gpu.texture) {
        glGenTextures(1, &gpu.texture);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    // Pixel rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 pixels
    // wide would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (texture.format() == TextureFormat::Rgba8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture.pixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width(), texture.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
    }
    const bool mipmaps = texture.filter() == TextureFilter::Mipmapped;
    if (mipmaps) {
        // Builds the smaller levels from level 0, so it has to follow glTexImage2D.
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    const GLint mag = texture.filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    // Nearest mip level: trilinear costs llvmpipe noticeably more for little visible gain.
    const GLint min = mipmaps ? GL_LINEAR_MIPMAP_NEAREST : mag;
    // Must be set even without mipmaps: GL's default minifying filter expects a full mip chain,
    // and a texture lacking one would be incomplete. Magnifying has no mip modes, so Mipmapped
    // uses plain linear there.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap =
        texture.wrap() == TextureWrap::Repeat
            ? GL_REPEAT
            : (texture.wrap() == TextureWrap::MirroredRepeat ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.texture;
}

} // namespace engine
