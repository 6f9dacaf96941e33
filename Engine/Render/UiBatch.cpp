/*
 * Turns quads and text into one vertex list, grouped into batches that are each drawn with one
 * indexed call. init comes first with a GL context current; each frame then runs begin, the add
 * calls and draw. Both add calls end in push, which writes four vertices per quad and compares
 * only with the last batch, so submission order is kept. Batches hold plain texture pointers, so
 * images and fonts must stay alive until draw has run.
 */
#include "Engine/Render/UiBatch.h"

#include "Engine/Render/Font.h"
#include "Engine/Render/Shaders.h"
#include "Engine/Render/Texture.h"

#include <glm/common.hpp>

#include <algorithm>

namespace engine {

UiBatch::~UiBatch() {
    if (vao_) {
        glDeleteVertexArrays(1, &vao_);
    }
    if (indexBuffer_) {
        glDeleteBuffers(1, &indexBuffer_);
    }
}

// Forgets the GL names without deleting the objects; with the names at 0 the destructor skips its
// delete calls.
void UiBatch::abandon() {
    for (Program& p : programs_) {
        p.shader.abandon();
    }
    vertexBuffer_.abandon();
    vao_ = 0;
    indexBuffer_ = 0;
}

bool UiBatch::init(std::string& error, ProgramCache* programs) {
    // The order must match programIndex(): radial text gives 1 + 2 * 1 = 3, the entry with both
    // TEXT and RADIAL.
    const char* defines[6] = {"",
                              "#define RADIAL",
                              "#define TEXT",
                              "#define TEXT\n#define RADIAL",
                              "#define SOLID",
                              "#define SOLID\n#define RADIAL"};
    for (int i = 0; i < 6; ++i) {
        auto shader =
            ShaderProgram::build("ui", shaders::kUiVertex, shaders::kUiFragment, defines[i], programs);
        if (!shader) {
            error = "ui shader does not build";
            return false;
        }
        Program& p = programs_[i];
        p.shader = std::move(*shader);
        p.screen = p.shader.uniform("uScreen");
        p.image = p.shader.uniform("uImage");
        p.atlas = p.shader.uniform("uAtlas");
        p.atlasScale = p.shader.uniform("uAtlasScale");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &indexBuffer_);
    vertices_.reserve(4 * 1024);
    batches_.reserve(64);
    return true;
}

void UiBatch::begin() {
    vertices_.clear();
    batches_.clear();
}

// Decides whether a new quad may go into the given batch without changing its program or textures.
// Radial quads need their own program, so they mix with no others.
bool UiBatch::joins(const Batch& batch, bool radial, const Texture* image, const Texture* atlas,
                    bool largeSolid) const {
    if (batch.radial != radial) {
        return false;
    }
    if (atlas) {
        // Glyphs join their atlas's text, or turn a batch of small solids into text.
        return batch.text ? batch.atlas == atlas : batch.solid() && !batch.largeSolid;
    }
    if (!image) {
        return batch.solid() || (batch.text && !largeSolid);
    }
    // `image` is not null here, while solid and text batches hold a null image, so only a batch of
    // the same image matches.
    return batch.image == image;
}

void UiBatch::push(const Corner& min, const Corner& max, std::uint32_t colour, bool isImage, float fill,
                   const Texture* image, const Texture* atlas) {
    // Looking further back than the last batch would draw the quad beneath things submitted before
    // it.
    Batch* batch = batches_.empty() ? nullptr : &batches_.back();
    const bool radial = fill < 1.0f;
    const bool solid = !image && !atlas;
    // A 128x32 panel has 4096 pixels and counts as large; a 200x2 underline has 400 and can share
    // a text batch.
    const bool largeSolid =
        solid && (max.position.x - min.position.x) * (max.position.y - min.position.y) >= kLargeSolidArea;
    if (!batch || !joins(*batch, radial, image, atlas, largeSolid)) {
        // Every quad has four vertices, so with 12 vertices stored the new batch starts at quad 3.
        batches_.push_back(
            Batch{image, atlas, std::uint32_t(vertices_.size() / 4), 0, radial, atlas != nullptr, false});
        batch = &batches_.back();
    } else if (atlas && !batch->text) {
        batch->text = true; // a batch of small solids takes the glyphs' atlas
        batch->atlas = atlas;
    }
    // Stays set once a large quad is in, which keeps later glyphs from turning this batch into
    // text.
    batch->largeSolid = batch->largeSolid || largeSolid;
    ++batch->quadCount;
    // Corners clockwise on screen from the top-left.
    const Corner tr{{max.position.x, min.position.y}, {max.uv.x, min.uv.y}, {max.local.x, min.local.y}};
    const Corner bl{{min.position.x, max.position.y}, {min.uv.x, max.uv.y}, {min.local.x, max.local.y}};
    // This order gives the corners the numbers 0 to 3 that the index pattern in draw() relies on.
    for (const Corner* c : {&min, &tr, &max, &bl}) {
        vertices_.push_back(Vertex{{c->position.x, c->position.y},
                                   {c->uv.x, c->uv.y},
                                   colour,
                                   {isImage ? 1.0f : 0.0f, fill, c->local.x, c->local.y}});
    }
}

void UiBatch::addQuad(const UiQuad& quad) {
    const UiRect& r = quad.rect;
    // The negated comparisons also reject NaN sizes and fill amounts, which `<= 0` would let
    // through.
    if (!(r.width > 0.0f) || !(r.height > 0.0f) || !(quad.fillAmount > 0.0f) || quad.colour.a <= 0.0f) {
        return;
    }
    const std::uint32_t colour = packColour(quad.colour.r, quad.colour.g, quad.colour.b, quad.colour.a);
    // Amounts above 1 count as full, so they stay out of the radial program.
    const float fill = std::min(quad.fillAmount, 1.0f);
    // A missing or empty texture gives a plain coloured quad; it also keeps the divisions by
    // texSize below away from zero.
    const Texture* image = quad.texture && !quad.texture->empty() ? quad.texture : nullptr;
    if (!image) {
        // uv (0, 0): the wholly inside texel of the atlas in a text batch; a solid batch reads
        // no texture.
        push({{r.x, r.y}, {0, 0}, {0, 0}}, {{r.right(), r.bottom()}, {0, 0}, {1, 1}}, colour, false, fill,
             nullptr, nullptr);
        return;
    }
    const glm::vec2 texSize = image->size();
    UiRect sprite = quad.sprite;
    // No sprite rect means the whole texture.
    if (!(sprite.width > 0.0f) || !(sprite.height > 0.0f)) {
        sprite = UiRect{0.0f, 0.0f, texSize.x, texSize.y};
    }
    const glm::vec4 b = glm::max(quad.border, glm::vec4(0.0f));
    if (b == glm::vec4(0.0f)) {
        push({{r.x, r.y}, glm::vec2(sprite.x, sprite.y) / texSize, {0, 0}},
             {{r.right(), r.bottom()}, glm::vec2(sprite.right(), sprite.bottom()) / texSize, {1, 1}}, colour,
             true, fill, image, nullptr);
        return;
    }
    // 9-slice: screen and texture split lines; borders shrink together when the rect is too small.
    const float scale = quad.borderScale > 0.0f ? quad.borderScale : 1.0f;
    glm::vec4 s = b * scale; // left, top, right, bottom on screen
    // With borders of 20 + 20 in a rect 30 wide, fitX is 0.75 and each border becomes 15, leaving
    // no middle column.
    const float fitX = s.x + s.z > r.width ? r.width / (s.x + s.z) : 1.0f;
    const float fitY = s.y + s.w > r.height ? r.height / (s.y + s.w) : 1.0f;
    s.x *= fitX;
    s.z *= fitX;
    s.y *= fitY;
    s.w *= fitY;
    const float xs[4] = {r.x, r.x + s.x, r.right() - s.z, r.right()};
    const float ys[4] = {r.y, r.y + s.y, r.bottom() - s.w, r.bottom()};
    // Texture splits use the unscaled border, so a shrunken corner still shows its whole piece of
    // the sprite.
    const float us[4] = {sprite.x, sprite.x + b.x, sprite.right() - b.z, sprite.right()};
    const float vs[4] = {sprite.y, sprite.y + b.y, sprite.bottom() - b.w, sprite.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Drops cells without area, such as the middle column when the borders fill the rect
            // or a side whose border is 0.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) {
                continue;
            }
            const glm::vec2 p0(xs[col], ys[row]), p1(xs[col + 1], ys[row + 1]);
            // Positions are relative to the whole rect, so a radial fill runs across the nine
            // cells as one picture. In a rect 100 wide with 10 wide borders, the middle column
            // goes from 0.1 to 0.9.
            const glm::vec2 l0 = (p0 - glm::vec2(r.x, r.y)) / glm::vec2(r.width, r.height);
            const glm::vec2 l1 = (p1 - glm::vec2(r.x, r.y)) / glm::vec2(r.width, r.height);
            push({p0, glm::vec2(us[col], vs[row]) / texSize, l0},
                 {p1, glm::vec2(us[col + 1], vs[row + 1]) / texSize, l1}, colour, true, fill, image, nullptr);
        }
    }
}

void UiBatch::addText(const Font& font, std::span<const TextRun> runs, const UiRect& rect,
                      const TextOptions& options) {
    // The layout's buffers are reused by the next call, so its glyphs are turned into vertices
    // right away.
    layout_.layout(font, runs, rect, options);
    const Texture& atlas = font.atlas();
    for (const PlacedGlyph& g : layout_.glyphs()) {
        if (g.colour.a <= 0.0f) {
            continue;
        }
        const std::uint32_t colour = packColour(g.colour.r, g.colour.g, g.colour.b, g.colour.a);
        // Glyph uvs stay in atlas pixels, unlike image uvs, which are already divided by the
        // texture size; draw() sends the matching scale. A fill of 1 keeps text out of the radial
        // batches.
        push({g.min, g.atlasMin, {0, 0}}, {g.max, g.atlasMax, {1, 1}}, colour, false, 1.0f, nullptr, &atlas);
    }
}

// Uploads the collected vertices and draws the batches in order. The lists are left as they are;
// begin() empties them.
void UiBatch::draw(glm::ivec2 screen, const std::shared_ptr<const void>& context, FrameStats& stats) {
    if (batches_.empty() || screen.x <= 0 || screen.y <= 0) {
        return;
    }
    const std::size_t quads = vertices_.size() / 4;
    // Bound first because the vertex array records the index buffer binding and the attribute
    // setup that follow.
    glBindVertexArray(vao_);
    if (quads > indexQuads_) {
        // Grows at least twofold to make rebuilds rare: from 256 quads, a need of 300 gives 512
        // and a need of 600 gives 600.
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        indexQuads_ = std::max<std::size_t>(indexQuads_, 256);
        quadIndices_.resize(indexQuads_ * 6);
        for (std::size_t q = 0; q < indexQuads_; ++q) {
            // Quad 2 starts at vertex 8 and gets the triangles 8, 9, 10 and 8, 10, 11, which share
            // the diagonal from top-left to bottom-right.
            const auto v = std::uint32_t(q * 4);
            const std::uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
            std::copy(pattern, pattern + 6, quadIndices_.begin() + std::ptrdiff_t(q * 6));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quadIndices_.size() * sizeof(std::uint32_t)),
                     quadIndices_.data(), GL_STATIC_DRAW);
    }
    vertexBuffer_.upload(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Attribute pointers refer to the buffer bound at the time of the call, so they are set after
    // the upload.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so each colour byte of 0 to 255 reaches the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, params)));

    // Uniform values belong to a program, so each one gets the screen size and the texture units:
    // images on 0, atlases on 1.
    for (const Program& p : programs_) {
        glUseProgram(p.shader.id());
        glUniform2f(p.screen, float(screen.x), float(screen.y));
        glUniform1i(p.image, 0);
        glUniform1i(p.atlas, 1);
    }
    // 0 matches no built program, so the first batch always binds its own.
    GLuint program = 0;
    for (const Batch& batch : batches_) {
        const Program& p = programs_[programIndex(batch)];
        if (p.shader.id() != program) {
            program = p.shader.id();
            glUseProgram(program);
        }
        if (batch.text) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, prepareTexture(*batch.atlas, context));
            // Set per batch, as atlases can differ in size; for one 512 wide, x is 1/512 and pixel
            // 256 maps to 0.5.
            const glm::vec2 scale = 1.0f / batch.atlas->size();
            glUniform2f(p.atlasScale, scale.x, scale.y);
        } else if (batch.image) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, prepareTexture(*batch.image, context));
        }
        // The offset is in bytes: a batch of 2 quads from quad 3 draws 12 indices starting at byte
        // 3 * 6 * 4 = 72.
        glDrawElements(
            GL_TRIANGLES, GLsizei(batch.quadCount * 6), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(std::size_t(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        ++stats.uiBatches;
    }
    stats.uiQuads += int(quads);
    // Unbinding the vertex array keeps later index buffer bindings from being recorded in it.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}

} // namespace engine
