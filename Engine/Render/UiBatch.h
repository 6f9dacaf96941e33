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

// The 2D layer in framebuffer pixels, drawn in submission order over the scene. Solid quads,
// images and text share one shader (a text atlas and an image texture bound side by side), so a
// run of items breaks into a new draw call only when the image or the font changes.
class UiBatch {
public:
    UiBatch() = default;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    bool init(std::string& error);
    void begin();
    void addQuad(const UiQuad& quad);
    void addText(const Font& font, std::span<const TextRun> runs, const UiRect& rect,
                 const TextOptions& options);
    void draw(glm::ivec2 screen, const Texture& white, const std::shared_ptr<const void>& context,
              FrameStats& stats);
    void abandon();

private:
    struct Vertex {
        float position[2];
        float uv[2];
        std::uint32_t colour;
        float params[4]; // image factor, fill amount, position in the image 0..1
    };
    struct Batch {
        const Texture* image;
        const Texture* atlas;
        std::uint32_t firstQuad;
        std::uint32_t quadCount;
        bool radial;
        bool text; // glyphs (the atlas's distance field), else images and solid quads
    };
    struct Corner {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec2 local;
    };

    void push(const Corner& min, const Corner& max, std::uint32_t colour, bool isImage, float fill,
              const Texture* image, const Texture* atlas);

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::uint32_t> quadIndices_;
    std::size_t indexQuads_ = 0; // quads the index buffer covers
    TextLayout layout_;

    struct Program {
        ShaderProgram shader;
        int screen = -1, image = -1, atlas = -1, atlasScale = -1;
    };
    Program programs_[4]; // by radial + 2 * text
    static int programIndex(const Batch& b) { return (b.radial ? 1 : 0) + (b.text ? 2 : 0); }
    GLuint vao_ = 0;
    GLuint indexBuffer_ = 0;
    DynamicBuffer vertexBuffer_;
};

} // namespace engine
