#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// GL names owned by a CPU-side mesh or texture once a renderer has uploaded it. A copy starts
// empty and uploads its own; names are freed only while the context that made them lives, so a
// resource that outlives its window (or never met one, in headless runs) makes no GL call.
struct GpuMeshNames {
    std::uint32_t vao = 0;
    std::uint32_t vertexBuffer = 0;
    std::uint32_t indexBuffer = 0;
    std::uint64_t version = 0; // the mesh version last uploaded (or found invalid); 0 = never
    std::int32_t indexCount = 0;
    bool valid = false;
    std::weak_ptr<const void> context;

    GpuMeshNames() = default;
    GpuMeshNames(const GpuMeshNames&) {}
    GpuMeshNames& operator=(const GpuMeshNames& other);
    GpuMeshNames(GpuMeshNames&& other) noexcept;
    GpuMeshNames& operator=(GpuMeshNames&& other) noexcept;
    ~GpuMeshNames() { release(); }

    // True when the names belong to this context (a different or dead context means re-upload).
    bool uploadedTo(const std::shared_ptr<const void>& ctx) const;
    void release();
};

struct GpuTextureName {
    std::uint32_t texture = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const void> context;

    GpuTextureName() = default;
    GpuTextureName(const GpuTextureName&) {}
    GpuTextureName& operator=(const GpuTextureName& other);
    GpuTextureName(GpuTextureName&& other) noexcept;
    GpuTextureName& operator=(GpuTextureName&& other) noexcept;
    ~GpuTextureName() { release(); }

    bool uploadedTo(const std::shared_ptr<const void>& ctx) const;
    void release();
};

} // namespace engine
