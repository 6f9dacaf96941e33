#pragma once

#include "Engine/Render/FrameStats.h"
#include "Engine/Render/GlResources.h"
#include "Engine/Render/ShaderProgram.h"
#include "Engine/Render/TextLayout.h"
#include "Engine/Render/UiTypes.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Font;
class Texture;

// The 2D layer in framebuffer pixels, drawn in submission order over the scene, in batches of
// one kind: solid quads (no texture read), text of one font atlas, or one image. Small solid
// quads join a text batch (they read the atlas's inside texel), so a label and its underline
// stay one draw call; a large solid quad (a panel, a cover) has a batch of its own, as its
// pixels cost far more than a draw call on a software rasteriser.
class UiBatch {
public:
    UiBatch() = default;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    bool init(std::string& error, ProgramCache* programs = nullptr);
    void begin();
    void addQuad(const UiQuad& quad);
    void addText(const Font& font, std::span<const TextRun> runs, const UiRect& rect,
                 const TextOptions& options);
    void draw(glm::ivec2 screen, const std::shared_ptr<const void>& context, FrameStats& stats);
    void abandon();

private:
    struct Vertex {
        float position[2];
        float uv[2];
        std::uint32_t colour;
        float params[4]; // image factor, fill amount, position in the image 0..1
    };
    // Solid quads of at least this many pixels never join a text batch.
    static constexpr float kLargeSolidArea = 64.0f * 64.0f;

    struct Batch {
        const Texture* image; // an image batch's image
        const Texture* atlas; // a text batch's atlas
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
        bool radial;
        bool text;       // glyphs (the atlas's distance field) and small solid quads
        bool largeSolid; // a solid batch holding a large quad: glyphs start a batch of their own
        bool solid() const { return !image && !text; }
    };
    struct Corner {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec2 local;
    };

    void push(const Corner& min, const Corner& max, std::uint32_t colour, bool isImage, float fill,
              const Texture* image, const Texture* atlas);
    bool joins(const Batch& batch, bool radial, const Texture* image, const Texture* atlas,
               bool largeSolid) const;

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::uint32_t> quadIndices_;
    std::size_t indexQuads_ = 0; // quads the index buffer covers
    TextLayout layout_;

    struct Program {
        ShaderProgram shader;
        int screen = -1, image = -1, atlas = -1, atlasScale = -1;
    };
    Program programs_[6]; // by radial + 2 * (image 0, text 1, solid 2)
    static int programIndex(const Batch& b) {
        return (b.radial ? 1 : 0) + 2 * (b.text ? 1 : b.solid() ? 2 : 0);
    }
    GLuint vao_ = 0;
    GLuint indexBuffer_ = 0;
    DynamicBuffer vertexBuffer_;
};

} // namespace engine
