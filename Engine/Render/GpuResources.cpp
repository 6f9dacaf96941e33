/*
 * Manages the lifetime of the GL names held by meshes and textures. Moving hands the names over
 * and empties the source, copying takes nothing, and release() deletes them only if the owning
 * context still lives. Version 0 after a release makes the next prepare call upload again.
 */
#include "Engine/Render/GpuResources.h"

#include "Engine/Render/GL.h"

#include <utility>

namespace engine {

namespace {
template <class T> bool sameContext(const std::weak_ptr<T>& weak, const std::shared_ptr<const void>& ctx) {
    // Compares control blocks, not addresses, so a new context allocated where a dead one stood
    // does not match. A null ctx must be refused first, since it would compare equal to a context
    // that was never set.
    return ctx && !weak.owner_before(ctx) && !ctx.owner_before(weak) && !weak.expired();
}
} // namespace

// Drops this object's own names and takes none, because two owners would delete the same names
// twice.
GpuMeshNames& GpuMeshNames::operator=(const GpuMeshNames& other) {
    if (this != &other) {
        release();
    }
    return *this;
}

GpuMeshNames::GpuMeshNames(GpuMeshNames&& other) noexcept
    : vao(std::exchange(other.vao, 0)), vertexBuffer(std::exchange(other.vertexBuffer, 0)),
      indexBuffer(std::exchange(other.indexBuffer, 0)), version(std::exchange(other.version, 0)),
      indexCount(std::exchange(other.indexCount, 0)), valid(std::exchange(other.valid, false)),
      context(std::move(other.context)) {}

GpuMeshNames& GpuMeshNames::operator=(GpuMeshNames&& other) noexcept {
    if (this != &other) {
        // Must come before the takeover, or the names held so far would be overwritten and leak.
        release();
        vao = std::exchange(other.vao, 0);
        vertexBuffer = std::exchange(other.vertexBuffer, 0);
        indexBuffer = std::exchange(other.indexBuffer, 0);
        version = std::exchange(other.version, 0);
        indexCount = std::exchange(other.indexCount, 0);
        valid = std::exchange(other.valid, false);
        context = std::move(other.context);
    }
    return *this;
}

bool GpuMeshNames::uploadedTo(const std::shared_ptr<const void>& ctx) const {
    return sameContext(context, ctx);
}

void GpuMeshNames::release() {
    if (!context.expired()) {
        if (vao) {
            glDeleteVertexArrays(1, &vao);
        }
        const GLuint buffers[2] = {vertexBuffer, indexBuffer};
        // GL ignores zeros here, so neither buffer needs a test.
        glDeleteBuffers(2, buffers);
    }
    // Zeroing makes a second release(), such as the destructor's, harmless.
    vao = vertexBuffer = indexBuffer = 0;
    version = 0;
    indexCount = 0;
    valid = false;
    context.reset();
}

GpuTextureName& GpuTextureName::operator=(const GpuTextureName& other) {
    if (this != &other) {
        release();
    }
    return *this;
}

GpuTextureName::GpuTextureName(GpuTextureName&& other) noexcept
    : texture(std::exchange(other.texture, 0)), version(std::exchange(other.version, 0)),
      context(std::move(other.context)) {}

GpuTextureName& GpuTextureName::operator=(GpuTextureName&& other) noexcept {
    if (this != &other) {
        release();
        texture = std::exchange(other.texture, 0);
        version = std::exchange(other.version, 0);
        context = std::move(other.context);
    }
    return *this;
}

bool GpuTextureName::uploadedTo(const std::shared_ptr<const void>& ctx) const {
    return sameContext(context, ctx);
}

void GpuTextureName::release() {
    if (!context.expired() && texture) {
        glDeleteTextures(1, &texture);
    }
    texture = 0;
    version = 0;
    context.reset();
}

} // namespace engine
