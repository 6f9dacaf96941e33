/*
 * Turns lines, particles and ground shadows into world-space triangles and draws them in ranges of
 * one shared buffer. The add calls cull and collect; lines and shadows become vertices at once,
 * while particles wait until prepare() has sorted them. prepare() then merges the lists, uploads
 * them and sets the uniforms of every program, so the draw calls only pick a program, a blend mode
 * and an index range. Everything but the collecting needs a current GL context.
 */
#include "Engine/Render/EffectBatch.h"

#include "Engine/Render/Shaders.h"
#include "Engine/Render/Texture.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Squared radius where a puff starts to fade: shadows keep a darker core than smoke.
constexpr float kShadowInner = 0.1f, kSmokeInner = 0.0f;
} // namespace

// Needs the GL context current unless vao_ is 0, as it is before init() and after abandon().
EffectBatch::~EffectBatch() {
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
    }
}

// Forgets vao_ without deleting it, so the destructor makes no GL call for it, and passes the same
// request on to the shaders and buffers.
void EffectBatch::abandon() {
    for (Program& p : programs_) {
        p.shader.abandon();
    }
    vertexBuffer_.abandon();
    indexBuffer_.abandon();
    vao_ = 0;
}

bool EffectBatch::init(std::string& error, ProgramCache* programs) {
    // One entry per Variant, in the enum's order: programs_[i] is built from defines[i], so a new
    // variant must take the same place in both.
    const char* defines[VariantCount] = {"",
                                         "#define DISC\n#define FOG_ALPHA",
                                         "#define DISC",
                                         "#define DISC\n#define FOG_ALPHA",
                                         "#define TEXTURED",
                                         "#define TEXTURED\n#define FOG_ALPHA"};
    for (int i = 0; i < VariantCount; ++i) {
        auto shader = ShaderProgram::build("effect", shaders::kEffectVertex, shaders::kEffectFragment,
                                           defines[i], programs);
        if (!shader) {
            error = "effect shader does not build";
            return false;
        }
        Program& p = programs_[i];
        p.shader = std::move(*shader);
        p.viewProjection = p.shader.uniform("uViewProjection");
        p.cameraPosition = p.shader.uniform("uCameraPosition");
        p.fog = p.shader.uniform("uFog");
        p.fogColour = p.shader.uniform("uFogColour");
        p.discInner = p.shader.uniform("uDiscInner");
        p.texture = p.shader.uniform("uTexture");
    }
    glGenVertexArrays(1, &vao_);
    // Starting capacity only; the lists grow past it. 256 vertices and 384 indices hold 64 shadows
    // at 4 and 6 each.
    lineVertices_.reserve(1024);
    lineIndices_.reserve(1536);
    shadowVertices_.reserve(256);
    shadowIndices_.reserve(384);
    particles_.reserve(512);
    return true;
}

// Keeps a pointer to the view, which must live until prepare() has run. Clearing keeps the
// capacity for the next frame, and the ranges of the last prepare() stay in place until the next
// one.
void EffectBatch::begin(const RenderView& view, float groundY) {
    view_ = &view;
    groundY_ = groundY;
    lineVertices_.clear();
    lineIndices_.clear();
    shadowVertices_.clear();
    shadowIndices_.clear();
    particles_.clear();
    styles_.clear();
    lines_ = 0;
}

// Builds a ribbon with two vertices per point, one on either side of the path. The transform moves
// the points only, so widths stay in world units whatever its scale. Fewer than two points, or a
// call before begin(), adds nothing.
void EffectBatch::addLine(std::span<const LinePoint> points, const glm::mat4& transform,
                          LineAlignment alignment) {
    if (points.size() < 2 || !view_) {
        return;
    }
    const auto world = [&](std::size_t i) {
        return glm::vec3(transform * glm::vec4(points[i].position, 1.0f));
    };
    const std::size_t n = points.size();
    glm::vec3 previousSide(0.0f);
    bool haveSide = false;
    const auto base = std::uint32_t(lineVertices_.size());
    std::uint32_t emitted = 0;
    glm::vec3 prev = world(0);
    glm::vec3 here = prev;
    for (std::size_t i = 0; i < n; ++i) {
        // The direction at a point runs from its previous to its next neighbour, which shares the
        // bend between both segments. At the ends the missing neighbour is the point itself,
        // leaving the one segment there is.
        const glm::vec3 next = i + 1 < n ? world(i + 1) : here;
        glm::vec3 tangent = next - prev;
        // The neighbours coincide where a path doubles back (A, B, A); the segment ahead then
        // gives the direction.
        if (glm::dot(tangent, tangent) < 1e-12f) {
            tangent = i + 1 < n ? next - here : here - prev;
        }
        glm::vec3 side(0.0f);
        if (glm::dot(tangent, tangent) > 1e-12f) {
            const glm::vec3 across =
                alignment == LineAlignment::Flat ? glm::vec3(0, 1, 0) : view_->cameraPosition - here;
            // Perpendicular to the path and to the sight line, or to +y for a flat ribbon. A flat
            // path along +z gives side -x, so with width 2 `a` lies one unit towards +x and `b`
            // one unit towards -x.
            side = glm::cross(tangent, across);
        }
        if (glm::dot(side, side) > 1e-12f) {
            side = glm::normalize(side);
            previousSide = side;
            haveSide = true;
        } else {
            // A repeated point, or a path heading straight at the camera, has no side of its own
            // and takes the last good one. Before the first good one it is zero, so the ribbon
            // starts with no width there.
            side = previousSide;
        }
        const float half = points[i].width * 0.5f;
        const glm::vec4& c = points[i].colour;
        const std::uint32_t colour = packColour(c.r, c.g, c.b, c.a);
        // Runs by point index, not by length: three points get 0, 0.5 and 1 however they are
        // spaced. n is at least 2, so the divisor is not zero.
        const float u = float(i) / float(n - 1);
        const glm::vec3 a = here - side * half;
        const glm::vec3 b = here + side * half;
        lineVertices_.push_back(Vertex{{a.x, a.y, a.z}, colour, {u, 0.0f}});
        lineVertices_.push_back(Vertex{{b.x, b.y, b.z}, colour, {u, 1.0f}});
        if (i > 0) {
            // v is this point's first vertex. With base 0 the second point has v = 2 and adds
            // triangles 0, 1, 3 and 0, 3, 2.
            const std::uint32_t v = base + emitted * 2;
            lineIndices_.insert(lineIndices_.end(), {v - 2, v - 1, v + 1, v - 2, v + 1, v});
        }
        ++emitted;
        prev = here;
        here = next;
    }
    // Undoes this line alone: n points added 2n vertices and (n - 1) * 6 indices, so 18 indices go
    // for 4 points. A line that points at the camera all along ends here too.
    if (!haveSide) {
        // Every point in one place: nothing to see.
        lineVertices_.resize(base);
        lineIndices_.resize(lineIndices_.size() - (n - 1) * 6);
        return;
    }
    ++lines_;
}

void EffectBatch::addParticles(std::span<const Particle> particles, const ParticleStyle& style) {
    if (particles.empty() || !view_) {
        return;
    }
    auto it = std::find(styles_.begin(), styles_.end(), style);
    // Taken before the push, so a new style gets the index it is about to fill. Styles match by
    // texture pointer and blend mode.
    const auto styleIndex = std::uint16_t(it - styles_.begin());
    if (it == styles_.end()) {
        styles_.push_back(style);
    }
    for (const Particle& p : particles) {
        if (p.size <= 0.0f || p.colour.a <= 0.0f) {
            continue;
        }
        // Just over half the diagonal of a unit square (0.7071), so the box holds the billboard at
        // any rotation.
        const float radius = p.size * 0.71f;
        if (!view_->visible(p.position, glm::vec3(radius))) {
            continue;
        }
        particles_.push_back(ParticleItem{p, view_->depth(p.position), styleIndex});
    }
}

// Lays a quad flat at the frame's ground height; the object's own y is not used. Indices count
// from the first shadow vertex until prepare() shifts them.
void EffectBatch::addShadow(const BlobShadow& shadow) {
    if (shadow.alpha <= 0.0f || shadow.size.x <= 0.0f || shadow.size.y <= 0.0f || !view_) {
        return;
    }
    // Slightly above the ground; the polygon offset keeps it from fighting the road's depth.
    const glm::vec3 centre(shadow.position.x, groundY_ + 0.01f, shadow.position.z);
    const float c = std::cos(shadow.yaw), s = std::sin(shadow.yaw);
    const glm::vec3 across = glm::vec3(c, 0.0f, -s) * (shadow.size.x * 0.5f);
    const glm::vec3 along = glm::vec3(s, 0.0f, c) * (shadow.size.y * 0.5f);
    // The summed absolute half axes bound the turned quad: a 2 by 4 shadow gives (1, 0, 2) at yaw
    // 0 and (2, 0, 1) at a quarter turn.
    if (!view_->visible(centre, glm::abs(across) + glm::abs(along))) {
        return;
    }
    const std::uint32_t colour = packColour(0.0f, 0.0f, 0.0f, shadow.alpha);
    const auto base = std::uint32_t(shadowVertices_.size());
    const glm::vec3 corners[4] = {centre - across - along, centre + across - along, centre + across + along,
                                  centre - across + along};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        shadowVertices_.push_back(
            Vertex{{corners[i].x, corners[i].y, corners[i].z}, colour, {uvs[i][0], uvs[i][1]}});
    }
    shadowIndices_.insert(shadowIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void EffectBatch::prepare(FrameStats& stats) {
    vertices_.clear();
    indices_.clear();
    particleRanges_.clear();
    // Lines first, then shadows, then particles, each with its indices moved past the ones before.
    vertices_.insert(vertices_.end(), lineVertices_.begin(), lineVertices_.end());
    lineFirst_ = 0;
    lineCount_ = std::uint32_t(lineIndices_.size());
    indices_.insert(indices_.end(), lineIndices_.begin(), lineIndices_.end());

    const auto shadowBase = std::uint32_t(vertices_.size());
    vertices_.insert(vertices_.end(), shadowVertices_.begin(), shadowVertices_.end());
    shadowFirst_ = std::uint32_t(indices_.size());
    shadowCount_ = std::uint32_t(shadowIndices_.size());
    // With 10 line vertices in front, shadow index 0 becomes 10.
    for (std::uint32_t i : shadowIndices_) {
        indices_.push_back(i + shadowBase);
    }

    order_.resize(particles_.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) {
        order_[i] = i;
    }
    // Sorts indices rather than the larger items. Style comes first so each style forms one
    // unbroken range, then the greater depth, so far particles are blended before near ones. The
    // index breaks ties, which keeps the order the same from run to run.
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t a, std::uint32_t b) {
        const ParticleItem& x = particles_[a];
        const ParticleItem& y = particles_[b];
        if (x.style != y.style) {
            return x.style < y.style;
        }
        if (x.depth != y.depth) {
            return x.depth > y.depth;
        }
        return a < b;
    });
    const glm::vec3 right = view_ ? view_->cameraRight : glm::vec3(1, 0, 0);
    const glm::vec3 up = view_ ? view_->cameraUp : glm::vec3(0, 1, 0);
    // A puff is round, so an octagon around its disc does (17% less blended fill than a square);
    // a textured particle needs its whole square.
    constexpr float kOctagonReach = 1.0823922f; // 1 / cos(22.5 deg)
    for (std::uint32_t index : order_) {
        const ParticleItem& item = particles_[index];
        // Sorted input means a change of style starts a new range; its count grows with each
        // particle.
        if (particleRanges_.empty() || particleRanges_.back().style != item.style) {
            particleRanges_.push_back(Range{std::uint32_t(indices_.size()), 0, item.style});
        }
        const Particle& p = item.particle;
        const std::uint32_t colour = packColour(p.colour.r, p.colour.g, p.colour.b, p.colour.a);
        const float half = p.size * 0.5f;
        const auto base = std::uint32_t(vertices_.size());
        if (!styles_[item.style].texture) {
            for (int i = 0; i < 8; ++i) {
                // Corners sit at 22.5 degrees plus multiples of 45, pushed out until the edges
                // touch the disc. The first is (1, 0.41), with uv (1, 0.29), so uvs stay within 0
                // to 1. Rotation is left out because it would not show.
                const float angle = float(i) * 0.78539816f + 0.39269908f;
                const glm::vec2 d(std::cos(angle) * kOctagonReach, std::sin(angle) * kOctagonReach);
                const glm::vec3 at = p.position + (right * d.x + up * d.y) * half;
                vertices_.push_back(
                    Vertex{{at.x, at.y, at.z}, colour, {0.5f + 0.5f * d.x, 0.5f - 0.5f * d.y}});
            }
            // A fan from the first corner: 6 triangles, 18 indices.
            for (std::uint32_t i = 1; i < 7; ++i) {
                indices_.insert(indices_.end(), {base, base + i, base + i + 1});
            }
            particleRanges_.back().count += 18;
            continue;
        }
        const float c = std::cos(p.rotation) * half, s = std::sin(p.rotation) * half;
        const glm::vec3 r = right * c + up * s;
        const glm::vec3 u = up * c - right * s;
        const glm::vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                      p.position - r + u};
        // v is 0 along the top edge, matching images stored top row first.
        const float uvs[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i) {
            vertices_.push_back(
                Vertex{{corners[i].x, corners[i].y, corners[i].z}, colour, {uvs[i][0], uvs[i][1]}});
        }
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        particleRanges_.back().count += 6;
    }

    stats.lines += lines_;
    stats.particles += int(particles_.size());
    stats.shadows += int(shadowIndices_.size() / 6);
    // Also guards the view_ uses below: without begin() nothing can have been added. The counts
    // and ranges are already zero or empty, so the draw calls then draw nothing.
    if (indices_.empty()) {
        return;
    }
    glBindVertexArray(vao_);
    vertexBuffer_.upload(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // GL ties each attribute to the array buffer bound at the time of the call, so this follows
    // the vertex upload. The vertex array also records the index buffer, which is why it stays
    // bound until both are uploaded.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    indexBuffer_.upload(GL_ELEMENT_ARRAY_BUFFER, indices_.data(), indices_.size() * sizeof(std::uint32_t));
    glBindVertexArray(0);

    // Uniform values stay with their program, so setting them once here serves every draw of the
    // frame. GL ignores location -1, which covers variants lacking a uniform.
    for (int i = 0; i < VariantCount; ++i) {
        const Program& p = programs_[i];
        glUseProgram(p.shader.id());
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(view_->viewProjection));
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(view_->cameraPosition));
        glUniform2fv(p.fog, 1, glm::value_ptr(view_->fog));
        glUniform3fv(p.fogColour, 1, glm::value_ptr(view_->fogColour));
        glUniform1f(p.discInner, i == Shadow ? kShadowInner : kSmokeInner);
        glUniform1i(p.texture, 0);
    }
}

void EffectBatch::use(Variant variant) {
    glUseProgram(programs_[variant].shader.id());
    glBindVertexArray(vao_);
}

void EffectBatch::drawRange(std::uint32_t firstIndex, std::uint32_t count) {
    glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(std::size_t(firstIndex) * sizeof(std::uint32_t)));
}

void EffectBatch::drawShadows(FrameStats& stats) {
    if (shadowCount_ == 0) {
        return;
    }
    use(Shadow);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the shadow's depth towards the viewer. The blend function is left as
    // the caller set it, here and in drawLines().
    glPolygonOffset(-1.0f, -2.0f);
    drawRange(shadowFirst_, shadowCount_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

void EffectBatch::drawLines(FrameStats& stats) {
    if (lineCount_ == 0) {
        return;
    }
    use(Plain);
    drawRange(lineFirst_, lineCount_);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

void EffectBatch::drawParticles(const std::shared_ptr<const void>& context, FrameStats& stats) {
    for (const Range& range : particleRanges_) {
        const ParticleStyle& style = styles_[range.style];
        // A texture that is set but empty got a square in prepare() and is drawn as a disc; the
        // uvs span 0 to 1 either way.
        const bool textured = style.texture && !style.texture->empty();
        const bool additive = style.blend == ParticleBlend::Additive;
        if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, prepareTexture(*style.texture, context));
        }
        use(textured ? (additive ? TexturedAdditive : Textured) : (additive ? DiscAdditive : Disc));
        if (additive) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        } else {
            // Alpha has its own source factor so coverage adds up properly: 0.5 over an opaque
            // target stays 1, where GL_SRC_ALPHA for both would leave 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        drawRange(range.firstIndex, range.count);
        ++stats.drawCalls;
    }
    // Leaves normal blending behind, even when there were no particles.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

} // namespace engine
