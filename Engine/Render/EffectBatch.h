/*
 * Gathers a frame's effects in CPU lists, merges them into one buffer pair and draws them by index
 * range. init() comes once, then each frame runs begin(), the add calls, prepare() and the draws.
 * Textures named by a style are read again in drawParticles(), so they must outlive it.
 */
#pragma once

#include "Engine/Render/DrawTypes.h"
#include "Engine/Render/FrameStats.h"
#include "Engine/Render/GlResources.h"
#include "Engine/Render/RenderView.h"
#include "Engine/Render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Camera-facing geometry built on the CPU each frame: line ribbons, particle billboards and
// blob shadows. Everything shares one vertex and one index buffer; lines draw in one call,
// shadows in one, particles in one per style (sorted back to front within it).
class EffectBatch {
public:
    EffectBatch() = default;
    // Not copyable: the destructor deletes vao_, and a copy would delete it twice.
    EffectBatch(const EffectBatch&) = delete;
    EffectBatch& operator=(const EffectBatch&) = delete;
    ~EffectBatch();

    bool init(std::string& error, ProgramCache* programs = nullptr);
    void begin(const RenderView& view, float groundY);
    void addLine(std::span<const LinePoint> points, const glm::mat4& transform, LineAlignment alignment);
    void addParticles(std::span<const Particle> particles, const ParticleStyle& style);
    void addShadow(const BlobShadow& shadow);

    void prepare(FrameStats& stats);
    void drawShadows(FrameStats& stats);
    void drawLines(FrameStats& stats);
    void drawParticles(const std::shared_ptr<const void>& context, FrameStats& stats);
    void abandon();

private:
    // 24 bytes, laid out as prepare() describes it to GL: three floats, four normalised colour
    // bytes, two floats.
    struct Vertex {
        float position[3];
        std::uint32_t colour;
        float uv[2];
    };
    // depth is stored when the particle is added and serves as its sort key; style indexes
    // styles_.
    struct ParticleItem {
        Particle particle;
        float depth;
        std::uint16_t style;
    };
    struct Range {
        std::uint32_t firstIndex;
        std::uint32_t count;
        std::uint16_t style;
    };

    // init() lists its shader defines in this order; VariantCount sizes programs_.
    enum Variant { Plain, Shadow, Disc, DiscAdditive, Textured, TexturedAdditive, VariantCount };
    struct Program {
        ShaderProgram shader;
        int viewProjection = -1, cameraPosition = -1, fog = -1, fogColour = -1, discInner = -1, texture = -1;
    };

    void use(Variant variant);
    void drawRange(std::uint32_t firstIndex, std::uint32_t count);

    // Borrowed from begin() and not owned.
    const RenderView* view_ = nullptr;
    float groundY_ = 0.0f;
    std::vector<Vertex> lineVertices_;
    std::vector<std::uint32_t> lineIndices_;
    std::vector<Vertex> shadowVertices_;
    std::vector<std::uint32_t> shadowIndices_;
    std::vector<ParticleItem> particles_;
    // Draw order of particles_, as indices, so the items themselves stay put.
    std::vector<std::uint32_t> order_;
    std::vector<ParticleStyle> styles_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Range> particleRanges_;
    // Offsets and counts are in indices, not bytes; drawRange() converts them.
    std::uint32_t lineFirst_ = 0, lineCount_ = 0, shadowFirst_ = 0, shadowCount_ = 0;
    int lines_ = 0;

    Program programs_[VariantCount];
    GLuint vao_ = 0;
    DynamicBuffer vertexBuffer_;
    DynamicBuffer indexBuffer_;
};

} // namespace engine
