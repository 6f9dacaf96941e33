/*
 * Holds the state that carries a frame from submission to drawing: accepted meshes become items,
 * items become instances, and batches name ranges of those instances. Meshes, textures and the
 * view are borrowed through raw pointers, while the shader programs and the instance buffer are
 * owned. The vectors live on between frames, so their storage is reused.
 */
#pragma once

#include "Engine/Render/FrameStats.h"
#include "Engine/Render/GlResources.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/RenderView.h"
#include "Engine/Render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Collects the frame's meshes, culls them against the view and draws them instanced: opaque
// ones grouped by shader, texture and mesh; transparent ones back to front, merging neighbours
// that share all three.
class MeshBatch {
public:
    MeshBatch() = default;
    MeshBatch(const MeshBatch&) = delete;
    MeshBatch& operator=(const MeshBatch&) = delete;
    ~MeshBatch();

    // Returns false with error set as soon as one variant fails to build; the batch must not be
    // used then.
    bool init(std::string& error, ProgramCache* programs = nullptr);
    void begin(const RenderView& view);
    void add(const Mesh& mesh, const Material& material, const glm::mat4& model);
    // Sorts, uploads meshes, textures and the frame's instance data.
    void prepare(const FrameSettings& settings, const std::shared_ptr<const void>& context,
                 FrameStats& stats);
    void drawOpaque(const std::shared_ptr<const void>& context, FrameStats& stats);
    void drawTransparent(const std::shared_ptr<const void>& context, FrameStats& stats);
    void abandon();

private:
    // The low two bits choose the program; the other two only change winding and culling.
    enum Flags : std::uint8_t { Textured = 1, Lit = 2, Mirror = 4, NoCull = 8 };
    struct Item {
        const Mesh* mesh;
        const Texture* texture;
        std::uint8_t flags;
        float depth;
        glm::mat4 model;
        glm::vec4 colour;
        glm::vec4 uvTransform;
    };
    // Copied to the GPU as it stands: 16 + 9 + 4 + 4 = 33 floats, 132 bytes without padding. The
    // attribute pointers in draw depend on this layout.
    struct Instance {
        float model[16];
        float normal[9];
        float colour[4];
        float uv[4];
    };
    // A run of count neighbours in instances_ from firstInstance on, drawn with one call.
    struct Batch {
        const Mesh* mesh;
        const Texture* texture;
        std::uint8_t flags;
        std::uint32_t firstInstance;
        std::uint32_t count;
    };
    struct Program {
        ShaderProgram shader;
        // GL ignores writes to location -1, so a uniform that a variant lacks can be set like the
        // others.
        int viewProjection = -1, cameraPosition = -1, lightDirection = -1, lightColour = -1, ambient = -1,
            fog = -1, fogColour = -1, texture = -1;
    };

    void buildBatches(std::vector<Item>& items, bool sortByState, std::vector<Batch>& out,
                      const std::shared_ptr<const void>& context);
    void draw(const std::vector<Batch>& batches, const std::shared_ptr<const void>& context,
              FrameStats& stats);

    const RenderView* view_ = nullptr;
    // Counted by add, then moved into the frame's stats by prepare.
    int culled_ = 0;
    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<std::uint32_t> order_;
    // Opaque instances first, then transparent ones.
    std::vector<Instance> instances_;
    std::vector<Batch> opaqueBatches_;
    std::vector<Batch> transparentBatches_;
    std::vector<MeshVertex> uploadScratch_;
    DynamicBuffer instanceBuffer_;
    Program programs_[4]; // index: lit * 2 + textured
};

} // namespace engine
