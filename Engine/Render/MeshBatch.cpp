/*
 * Turns a frame's meshes into instanced GL draw calls. add culls each mesh and records the rest in
 * an opaque or a transparent list; prepare sorts both lists into batches that index one shared
 * instance array, uploads that array once and sets the uniforms; the two draw calls then replay
 * the batches. Call init once, then for each frame begin, the adds, prepare and the draws, in that
 * order. The view passed to begin is read through a pointer until the last draw.
 */
#include "Engine/Render/MeshBatch.h"

#include "Engine/Render/Shaders.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
// Picks the shader variant from the Lit and Textured bits and ignores the others: Textured, Lit
// and Mirror together are 7, which gives 2 + 1 = 3.
int programIndex(std::uint8_t flags) {
    return ((flags & 2) ? 2 : 0) + ((flags & 1) ? 1 : 0);
}
} // namespace

MeshBatch::~MeshBatch() = default;

bool MeshBatch::init(std::string& error, ProgramCache* programs) {
    // The order must match programIndex: plain, textured, lit, lit and textured.
    const char* defines[4] = {"", "#define TEXTURED", "#define LIT", "#define LIT\n#define TEXTURED"};
    for (int i = 0; i < 4; ++i) {
        auto shader =
            ShaderProgram::build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, defines[i], programs);
        if (!shader) {
            error = "mesh shader does not build";
            return false;
        }
        Program& p = programs_[i];
        p.shader = std::move(*shader);
        p.viewProjection = p.shader.uniform("uViewProjection");
        p.cameraPosition = p.shader.uniform("uCameraPosition");
        p.lightDirection = p.shader.uniform("uLightDirection");
        p.lightColour = p.shader.uniform("uLightColour");
        p.ambient = p.shader.uniform("uAmbient");
        p.fog = p.shader.uniform("uFog");
        p.fogColour = p.shader.uniform("uFogColour");
        p.texture = p.shader.uniform("uTexture");
    }
    opaque_.reserve(1024);
    transparent_.reserve(256);
    instances_.reserve(1024);
    return true;
}

// Covers only what this object owns, the four programs and the instance buffer. Meshes and
// textures are merely pointed at, so their GL names are left alone.
void MeshBatch::abandon() {
    for (Program& p : programs_) {
        p.shader.abandon();
    }
    instanceBuffer_.abandon();
}

void MeshBatch::begin(const RenderView& view) {
    // Only the address is kept, so the view must stay alive and in place until the frame's draws
    // are done.
    view_ = &view;
    opaque_.clear();
    transparent_.clear();
}

// The item copies the matrix, colour and uv values but holds the mesh and texture as raw pointers.
// Both must outlive the draws; the material's shared pointer is not retained.
void MeshBatch::add(const Mesh& mesh, const Material& material, const glm::mat4& model) {
    if (mesh.vertexCount() == 0 || mesh.indexCount() == 0) {
        return;
    }
    const Bounds& local = mesh.bounds();
    const glm::vec3 centre = glm::vec3(model * glm::vec4(local.centre(), 1.0f));
    const glm::mat3 basis(model);
    const glm::vec3 e = local.extents();
    // Half size of the world-aligned box around the transformed one: the absolute matrix columns
    // weighted by the local half sizes. Half sizes (1, 2, 3) turned 90 degrees about z become (2,
    // 1, 3).
    const glm::vec3 extents = glm::abs(basis[0]) * e.x + glm::abs(basis[1]) * e.y + glm::abs(basis[2]) * e.z;
    // Without a view nothing is culled. The distance test gets the half diagonal, the radius of a
    // sphere around the box.
    if (view_ &&
        (!view_->visible(centre, extents) || view_->culledByDistance(centre, glm::length(extents)))) {
        ++culled_;
        return;
    }
    Item item;
    item.mesh = &mesh;
    // An empty texture counts as none, so the mesh takes an untextured variant.
    item.texture = material.texture && !material.texture->empty() ? material.texture.get() : nullptr;
    // A negative determinant, such as from a scale of (-1, 1, 1), means the transform reverses
    // triangle winding; draw makes up for it with the front-face setting.
    item.flags =
        std::uint8_t((item.texture ? Textured : 0) | (material.unlit ? 0 : Lit) |
                     (glm::determinant(basis) < 0.0f ? Mirror : 0) | (material.doubleSided ? NoCull : 0));
    // One depth for the whole mesh, taken at its box centre, so transparent triangles within a
    // mesh are not sorted against each other.
    item.depth = view_ ? view_->depth(centre) : 0.0f;
    item.model = model;
    item.colour = material.colour;
    item.uvTransform = glm::vec4(material.textureOffset, material.textureScale);
    (material.transparent ? transparent_ : opaque_).push_back(item);
}

// Appends to instances_ without clearing it, since the opaque and transparent batches share that
// array and their ranges must not overlap.
void MeshBatch::buildBatches(std::vector<Item>& items, bool sortByState, std::vector<Batch>& out,
                             const std::shared_ptr<const void>& context) {
    out.clear();
    // Sorts indices rather than the items, which stay where they are and so are not moved around
    // with their matrices.
    order_.resize(items.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) {
        order_[i] = i;
    }
    if (sortByState) {
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            const Item& x = items[a];
            const Item& y = items[b];
            if (x.flags != y.flags) {
                return x.flags < y.flags;
            }
            if (x.texture != y.texture) {
                // std::less gives a total order for unrelated pointers, which a plain < does not
                // promise.
                return std::less<const Texture*>()(x.texture, y.texture);
            }
            if (x.mesh != y.mesh) {
                return std::less<const Mesh*>()(x.mesh, y.mesh);
            }
            // Front to back inside a batch, so nearer instances hide farther ones early.
            if (x.depth != y.depth) {
                return x.depth < y.depth;
            }
            // std::sort is not stable, so equal items fall back to the order they were added in.
            return a < b;
        });
    } else {
        // Farthest first, as blending needs. State plays no part in this order, so equal meshes
        // merge only when they happen to be neighbours.
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
            if (items[a].depth != items[b].depth) {
                return items[a].depth > items[b].depth;
            }
            return a < b;
        });
    }
    for (std::uint32_t index : order_) {
        const Item& item = items[index];
        // Comes before the batch is opened, so a mesh that cannot be prepared leaves neither an
        // empty batch nor a stray instance.
        if (!prepareMesh(*item.mesh, context, uploadScratch_)) {
            continue;
        }
        // Only the last batch is compared. Meshes in the order A A B A, otherwise alike, give
        // three batches with counts 2, 1, 1, starting 0, 2 and 3 places after the first.
        if (out.empty() || out.back().mesh != item.mesh || out.back().texture != item.texture ||
            out.back().flags != item.flags) {
            out.push_back(Batch{item.mesh, item.texture, item.flags, std::uint32_t(instances_.size()), 0});
        }
        ++out.back().count;
        Instance inst;
        std::memcpy(inst.model, glm::value_ptr(item.model), sizeof(inst.model));
        // The inverse transpose keeps normals perpendicular under uneven scale: a scale of (2, 1,
        // 1) turns into (0.5, 1, 1) for normals.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
        std::memcpy(inst.normal, glm::value_ptr(normal), sizeof(inst.normal));
        std::memcpy(inst.colour, glm::value_ptr(item.colour), sizeof(inst.colour));
        std::memcpy(inst.uv, glm::value_ptr(item.uvTransform), sizeof(inst.uv));
        instances_.push_back(inst);
    }
}

// Needs a view from begin, and must run before either draw, which reads the batches and the
// instance buffer filled here.
void MeshBatch::prepare(const FrameSettings& settings, const std::shared_ptr<const void>& context,
                        FrameStats& stats) {
    instances_.clear();
    buildBatches(opaque_, true, opaqueBatches_, context);
    buildBatches(transparent_, false, transparentBatches_, context);
    stats.culledMeshes += culled_;
    // Reset once reported, so that the next prepare does not count the same meshes again.
    culled_ = 0;
    if (!instances_.empty()) {
        instanceBuffer_.upload(GL_ARRAY_BUFFER, instances_.data(), instances_.size() * sizeof(Instance));
    }
    // Normalizing a zero vector would divide by zero, so a light without a direction shines
    // straight down.
    const glm::vec3 light = glm::length(settings.light.direction) > 0.0f
                                ? glm::normalize(settings.light.direction)
                                : glm::vec3(0, -1, 0);
    // Uniform values stay with their program, so setting them once here serves both the opaque and
    // the transparent draw.
    for (Program& p : programs_) {
        glUseProgram(p.shader.id());
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(view_->viewProjection));
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(view_->cameraPosition));
        glUniform3fv(p.lightDirection, 1, glm::value_ptr(light));
        const glm::vec3 colour = settings.light.colour * settings.light.intensity;
        glUniform3fv(p.lightColour, 1, glm::value_ptr(colour));
        glUniform3fv(p.ambient, 1, glm::value_ptr(settings.light.ambient));
        glUniform2fv(p.fog, 1, glm::value_ptr(view_->fog));
        glUniform3fv(p.fogColour, 1, glm::value_ptr(view_->fogColour));
        // Texture unit 0, the one draw binds to.
        glUniform1i(p.texture, 0);
    }
}

void MeshBatch::drawOpaque(const std::shared_ptr<const void>& context, FrameStats& stats) {
    draw(opaqueBatches_, context, stats);
}

void MeshBatch::drawTransparent(const std::shared_ptr<const void>& context, FrameStats& stats) {
    draw(transparentBatches_, context, stats);
}

void MeshBatch::draw(const std::vector<Batch>& batches, const std::shared_ptr<const void>& context,
                     FrameStats& stats) {
    // These remember the last state set, to skip repeated GL calls. They start at values no batch
    // asks for, so the first batch sets its own program, culling and winding.
    GLuint program = 0;
    const Texture* bound = nullptr;
    int cull = -1;
    int front = -1;
    const auto stride = GLsizei(sizeof(Instance));
    for (const Batch& batch : batches) {
        const Program& p = programs_[programIndex(batch.flags)];
        if (p.shader.id() != program) {
            program = p.shader.id();
            glUseProgram(program);
        }
        if (batch.texture && batch.texture != bound) {
            bound = batch.texture;
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, prepareTexture(*batch.texture, context));
        }
        const int wantCull = (batch.flags & NoCull) ? 0 : 1;
        if (wantCull != cull) {
            cull = wantCull;
            cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        // Two reversals cancel out: a mirrored mesh in a mirrored view is counter-clockwise again,
        // and only one of the two makes it clockwise.
        const int wantFront = (((batch.flags & Mirror) != 0) != view_->mirrored) ? GL_CW : GL_CCW;
        if (wantFront != front) {
            front = wantFront;
            glFrontFace(GLenum(front));
        }
        const GpuMeshNames& gpu = batch.mesh->gpu();
        // The vertex array must be bound first, because it records the pointers set below, and
        // each pointer takes the buffer bound to GL_ARRAY_BUFFER at that moment.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.name());
        // The batch's start is put into the attribute offsets, as the draw call takes no first
        // instance. At 132 bytes each, a batch starting at instance 2 begins at byte 264.
        const std::size_t base = std::size_t(batch.firstInstance) * sizeof(Instance);
        const auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        // A matrix attribute takes one location per column: 4 to 7 for the model, 8 to 10 for the
        // normal matrix.
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, model) + c * 16));
        }
        for (GLuint c = 0; c < 3; ++c) {
            glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(Instance, normal) + c * 12));
        }
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, colour)));
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, uv)));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(batch.count));
        ++stats.drawCalls;
        ++stats.meshBatches;
        stats.meshInstances += int(batch.count);
        stats.triangles += gpu.indexCount / 3 * int(batch.count);
    }
    // Unbinds the mesh's vertex array so later calls cannot alter it, and puts culling and winding
    // back to the values the rest can start from. The program and texture stay bound.
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

} // namespace engine
