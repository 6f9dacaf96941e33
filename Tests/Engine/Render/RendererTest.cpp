/*
 * Draws small scenes with the real Renderer and checks single pixels and the frame's statistics.
 * One window, renderer and font are shared by the whole suite, while each test gets its own
 * settings. A test passes its submissions as a function to frame(), which begins and ends the
 * frame, reads the picture back and swaps the buffers. pixelOf() runs the same camera math on the
 * CPU to find the pixel where a world point should appear. Where no display exists the tests are
 * skipped; a renderer or font that fails to load makes them fail instead.
 */
#include "Engine/Render/Renderer.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/FrameClear.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <unistd.h>

namespace engine {
namespace {

// A context that is never current: the renderer must refuse it without touching GL.
class AbsentContext : public GraphicsContext {
public:
    bool makeCurrent() override { return false; }
    bool isCurrent() const override { return false; }
    glm::ivec2 framebufferSize() const override { return {0, 0}; }
    // The token lives exactly as long as this object, so whoever holds the weak pointer can tell
    // when the context is gone without touching it.
    std::weak_ptr<const void> lifetime() const override { return token_; }

private:
    std::shared_ptr<const void> token_ = std::make_shared<int>(0);
};

TEST(RendererTest, RefusesAContextThatIsNotCurrent) {
    AbsentContext context;
    std::string error;
    // A refusal gives a null pointer and fills in the error text; nothing is thrown.
    EXPECT_EQ(Renderer::create(context, &error), nullptr);
    EXPECT_EQ(error, "Renderer: no current GL context");
}

// A DISPLAY that is set but empty counts as no display.
bool haveDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

glm::u8vec4 rgba(int r, int g, int b, int a = 255) {
    return {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}

// Compares red, green and blue and leaves alpha out. The tolerance is inclusive and applies to
// each channel by itself: with 3, a channel may be off by 3 but not by 4. Zero asks for an exact
// match.
bool near(glm::u8vec4 a, glm::u8vec4 b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) {
            return false;
        }
    }
    return true;
}

std::string str(glm::u8vec4 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A box whose faces have their own colours, so a wrong winding (seeing the far faces from
// inside) shows up as the wrong colour.
Mesh colouredBox() {
    Mesh box = Mesh::box({1.0f, 1.0f, 1.0f});
    const glm::vec4 faces[6] = {{1, 0, 0, 1}, {0.5f, 0, 0, 1}, {0, 1, 0, 1},
                                {0, 0, 0, 1}, {0, 0, 1, 1},    {1, 1, 0, 1}}; // +x -x +y -y +z -z
    std::vector<glm::vec4> colours;
    for (const glm::vec4& c : faces) {
        // Each face has four vertices of its own, so every colour is repeated four times, 24 in
        // all. The colours fit only as long as Mesh::box lists its faces in the order noted above.
        colours.insert(colours.end(), 4, c);
    }
    box.setColours(std::move(colours));
    return box;
}

UiQuad uiQuad(const UiRect& rect, const glm::vec4& colour, const Texture* texture = nullptr) {
    UiQuad quad;
    quad.rect = rect;
    quad.colour = colour;
    // The quad only points at the texture, so the texture has to stay alive for as long as the
    // quad is used.
    quad.texture = texture;
    return quad;
}

constexpr glm::u8vec4 kBlue{0, 0, 255, 255};
constexpr glm::u8vec4 kGreen{0, 255, 0, 255};

// One window and renderer for the suite; each test draws a frame and reads it back.
class RenderFrameTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    // Runs once before the first test. Without a display or a window, window_ stays null and SetUp
    // skips each test. A renderer or font that fails leaves the window in place, and SetUp then
    // reports setupError_ as a failure.
    static void SetUpTestSuite() {
        if (!haveDisplay()) {
            skipReason_ = "no display (DISPLAY is unset)";
            return;
        }
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        config.resizable = false;
        config.title = "Velkora render test";
        std::string error;
        window_ = Window::create(config, &error);
        if (!window_) {
            skipReason_ = error;
            return;
        }
        renderer_ = Renderer::create(*window_, &setupError_);
        font_ = Font::load(Font::kDejaVuSans, Font::kDejaVuSansBold, &setupError_);
    }
    static void TearDownTestSuite() {
        // The renderer goes before the window, while the context that holds its GL objects still
        // exists.
        font_.reset();
        renderer_.reset();
        window_.reset();
    }

    void SetUp() override {
        if (!window_) {
            GTEST_SKIP() << skipReason_;
        }
        ASSERT_TRUE(renderer_ && font_) << setupError_;
        // A test may have made another window's context current, so this window claims it again
        // before anything is drawn.
        window_->makeCurrent();
        // The tests count in framebuffer pixels. On a display that scales its windows the two
        // sizes would differ, and every fixed coordinate below would be off.
        ASSERT_EQ(window_->framebufferSize(), glm::ivec2(kWidth, kHeight));
        settings_ = FrameSettings{};
        settings_.camera.view = Camera::lookAt({0, 3, 8}, {0, 0, 0});
        // The three sky colours are far apart, so a pixel tells which part of the sky it shows:
        // blue at the zenith, white at the horizon and mid grey, 128 in each channel, for the
        // ground.
        settings_.sky.zenith = {0, 0, 1};
        settings_.sky.horizon = {1, 1, 1};
        settings_.sky.ground = {0.5f, 0.5f, 0.5f};
        unlit_.unlit = true;
    }

    Bitmap frame(const std::function<void(Renderer&)>& submit) { return frame(settings_, submit); }
    Bitmap frame(const FrameSettings& settings, const std::function<void(Renderer&)>& submit) {
        renderer_->beginFrame(settings);
        submit(*renderer_);
        renderer_->endFrame();
        // The picture is read before swapping, since the back buffer need not hold the frame
        // afterwards. The statistics stay available after this function returns, until the next
        // frame.
        Bitmap image = renderer_->capture();
        window_->swapBuffers();
        window_->pollEvents();
        return image;
    }

    // Where a world point lands, in image pixels (top-left origin).
    glm::ivec2 pixelOf(const glm::vec3& world, const FrameSettings& settings) const {
        const glm::vec4 clip =
            settings.camera.viewProjection(float(kWidth) / float(kHeight)) * glm::vec4(world, 1.0f);
        // Dividing by w gives coordinates from -1 to 1 with y pointing up, while image rows count
        // downwards, hence the minus sign for y. In the 320 x 240 picture (-1, 1) becomes pixel
        // (0, 0) and (0, 0) becomes (160, 120).
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * kWidth), int((0.5f - ndc.y * 0.5f) * kHeight)};
    }
    glm::ivec2 pixelOf(const glm::vec3& world) const { return pixelOf(world, settings_); }
    static glm::u8vec4 at(const Bitmap& image, glm::ivec2 p) { return image.at(p.x, p.y); }

    // These are static because the suite shares them. The settings and the material below are
    // ordinary members, so a change made by one test does not reach the next.
    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<Renderer> renderer_;
    static inline std::unique_ptr<Font> font_;
    static inline std::string skipReason_;
    static inline std::string setupError_;
    FrameSettings settings_;
    Material unlit_;
};

// The known scene: ground, a box, a particle, a line, a blob shadow, a UI quad and text.
struct KnownScene {
    Mesh ground = Mesh::plane({40.0f, 40.0f});
    Mesh box = colouredBox();
    Material groundMaterial;
    Material boxMaterial;
    // The line runs slightly above the ground, which lies at height 0, so the two do not compete
    // for the same depth.
    std::vector<LinePoint> line{{{-1, 0.05f, 3}, 0.3f, {0, 0, 1, 1}}, {{1, 0.05f, 3}, 0.3f, {0, 0, 1, 1}}};
    Particle particle{{2, 1, 2}, 0.8f, {1, 1, 1, 1}, 0.0f};

    KnownScene() {
        // Both materials are unlit, so the pixels show the plain colours and the checks need no
        // light calculation. The ground comes out as (51, 153, 51).
        groundMaterial.colour = {0.2f, 0.6f, 0.2f, 1.0f};
        groundMaterial.unlit = true;
        boxMaterial.unlit = true;
    }
    void draw3d(Renderer& r) const {
        r.submit(ground, groundMaterial, glm::mat4(1.0f));
        r.submit(box, boxMaterial, glm::translate(glm::mat4(1.0f), {-2, 0.5f, 0}));
        r.submitLine(line);
        r.submitParticles(std::span<const Particle>(&particle, 1));
        r.drawBlobShadow({2, 0.4f, -2}, {1.5f, 1.5f}, 0.8f);
    }
};

TEST_F(RenderFrameTest, KnownSceneShowsEveryKindOfDrawing) {
    const KnownScene scene;
    // The text's rect lies inside the black quad drawn below it, which covers x 145 to 315 and y
    // 185 to 235. That leaves a black margin of 10 pixels at the left, right and top and 5 at the
    // bottom.
    const UiRect textRect{155, 195, 150, 35};
    const Bitmap image = frame([&](Renderer& r) {
        scene.draw3d(r);
        r.drawUiQuad(uiQuad({10, 10, 30, 20}, {1, 0, 1, 1}));
        r.drawUiQuad(uiQuad({145, 185, 170, 50}, {0, 0, 0, 1}));
        r.drawText(*font_, "Velkora", textRect, 24.0f, {1, 1, 1, 1});
    });
    ASSERT_EQ(image.width, kWidth);

    // Sky: blue at the top, whiter towards the horizon, and unlike the ground below.
    const glm::u8vec4 top = image.at(kWidth / 2, 1);
    // This point is half a unit short of the ground's far edge, which is at z = -20. A few rows
    // above it the picture already shows the sky close to the horizon.
    const glm::ivec2 horizon = pixelOf({0, 0, -19.5f});
    const glm::u8vec4 nearHorizon = image.at(kWidth / 2, horizon.y - 3);
    EXPECT_GT(top.b, top.r + 40) << str(top);
    EXPECT_GT(nearHorizon.r, top.r + 20) << str(nearHorizon) << " vs " << str(top);
    const glm::u8vec4 ground = image.at(40, kHeight - 20);
    EXPECT_TRUE(near(ground, rgba(51, 153, 51))) << str(ground);

    // The box's front face (+z, blue) and top (+y, green) where the camera math puts them.
    EXPECT_TRUE(near(at(image, pixelOf({-2, 0.5f, 0.5f})), kBlue))
        << str(at(image, pixelOf({-2, 0.5f, 0.5f})));
    EXPECT_TRUE(near(at(image, pixelOf({-2, 1.0f, 0.0f})), kGreen))
        << str(at(image, pixelOf({-2, 1.0f, 0.0f})));

    // The particle's core is its own colour; the line is blue on the ground.
    const glm::u8vec4 particle = at(image, pixelOf(scene.particle.position));
    // The limit stays a little below 255, which leaves room for the particle's blending with what
    // is behind it.
    EXPECT_GT(std::min({particle.r, particle.g, particle.b}), 235) << str(particle);
    EXPECT_TRUE(near(at(image, pixelOf({0, 0.05f, 3})), kBlue)) << str(at(image, pixelOf({0, 0.05f, 3})));

    // The shadow darkens the ground under it (it lies on the ground, not at the object's height).
    const glm::u8vec4 shadow = at(image, pixelOf({2, 0, -2}));
    EXPECT_LT(shadow.g, 100) << str(shadow);
    // The bare ground has a green of 153. At x = 3.5, which is 1.5 from the shadow's centre, it
    // must be almost untouched.
    EXPECT_GT(at(image, pixelOf({3.5f, 0, -2})).g, 145);

    // UI quad exactly where asked.
    EXPECT_TRUE(near(image.at(20, 15), rgba(255, 0, 255), 0));
    // The quad covers x 10 to 39 and y 10 to 29, so (10, 10) is its very first pixel. The two
    // checks below lie just past its right and bottom edges.
    EXPECT_TRUE(near(image.at(10, 10), rgba(255, 0, 255), 0));
    EXPECT_FALSE(near(image.at(41, 15), rgba(255, 0, 255), 40));
    EXPECT_FALSE(near(image.at(20, 31), rgba(255, 0, 255), 40));

    // Text: bright pixels inside its rect, none in the black margin around it.
    int inside = 0, outside = 0;
    // The loops cover exactly the black quad. Each pixel is judged by its centre, hence the added
    // 0.5, and counts as inside or outside the text's rect.
    for (int y = 185; y < 235; ++y) {
        for (int x = 145; x < 315; ++x) {
            const bool lit = image.at(x, y).r > 100;
            (textRect.contains({float(x) + 0.5f, float(y) + 0.5f}) ? inside : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 150);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderFrameTest, MirroredProjectionMirrorsThePictureHorizontally) {
    const KnownScene scene;
    const Bitmap plain = frame([&](Renderer& r) { scene.draw3d(r); });
    FrameSettings mirrored = settings_;
    // The override replaces the camera's projection. It is built from the same projection the
    // plain frame uses, so mirroring is the only difference between the two pictures.
    mirrored.camera.projectionOverride =
        Camera::mirroredX(settings_.camera.projection(float(kWidth) / float(kHeight)));
    const Bitmap flipped = frame(mirrored, [&](Renderer& r) { scene.draw3d(r); });

    int matching = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Column x is compared with column 319 - x. Edges may be rasterised a little
            // differently once mirrored, so 98 percent of the 76800 pixels is enough.
            matching += near(flipped.at(x, y), plain.at(kWidth - 1 - x, y), 8) ? 1 : 0;
        }
    }
    EXPECT_GT(matching, kWidth * kHeight * 98 / 100);
    // The box (left of centre) is now right of centre, still showing its outside faces.
    const glm::ivec2 front = pixelOf({-2, 0.5f, 0.5f});
    EXPECT_TRUE(near(flipped.at(kWidth - 1 - front.x, front.y), kBlue))
        << str(flipped.at(kWidth - 1 - front.x, front.y));
    EXPECT_FALSE(near(flipped.at(front.x, front.y), kBlue, 60));
    // The ground and the box are both drawn, so culling has to follow the mirrored view as well.
    EXPECT_EQ(renderer_->lastFrameStats().meshInstances, 2);
}

TEST_F(RenderFrameTest, MirroringModelMatrixKeepsOutsideFacesVisible) {
    const Mesh box = colouredBox();
    const Bitmap image = frame([&](Renderer& r) {
        // A scale of -1 along x turns every triangle's winding round. Without allowing for that,
        // the renderer would cull the near faces and show the inside of the far ones. The front
        // stays blue because z is not mirrored.
        r.submit(box, unlit_, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), {-1, 1, 1}));
    });
    EXPECT_TRUE(near(at(image, pixelOf({0, 0.5f, 0.5f})), kBlue)) << str(at(image, pixelOf({0, 0.5f, 0.5f})));
}

TEST_F(RenderFrameTest, SharedMeshAndStateDrawAsOneInstancedCall) {
    const Mesh box = Mesh::box({0.5f, 0.5f, 0.5f});
    Material red = unlit_, green = unlit_;
    red.colour = {1, 0, 0, 1};
    green.colour = {0, 1, 0, 1};
    // The sky would need a draw call of its own, and the test wants to count exactly one.
    settings_.sky.enabled = false;
    const Bitmap image = frame([&](Renderer& r) {
        for (int i = 0; i < 50; ++i) {
            // Ten columns and five rows: x runs from -4.5 to 4.5 and y from 0 to 2.4. Even boxes
            // are red and odd ones green, so the first two boxes of the bottom row show both
            // colours.
            const glm::vec3 at(float(i % 10) - 4.5f, float(i / 10) * 0.6f, 0.0f);
            r.submit(box, i % 2 ? green : red, glm::translate(glm::mat4(1.0f), at));
        }
    });
    const FrameStats& stats = renderer_->lastFrameStats();
    // The two materials differ only in colour, which belongs to the instance and must not split
    // the batch. A box has 12 triangles, which makes 600 for the 50 of them.
    EXPECT_EQ(stats.meshBatches, 1);
    EXPECT_EQ(stats.meshInstances, 50);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.triangles, 50 * 12);
    EXPECT_TRUE(near(at(image, pixelOf({-4.5f, 0, 0.25f})), rgba(255, 0, 0)));
    EXPECT_TRUE(near(at(image, pixelOf({-3.5f, 0, 0.25f})), rgba(0, 255, 0)));

    // A different texture is a different batch; so is a different mesh.
    auto textureA = std::make_shared<Texture>(Texture::solid({255, 255, 255, 255}));
    auto textureB = std::make_shared<Texture>(Texture::solid({255, 255, 0, 255}));
    Material a = unlit_, b = unlit_;
    a.texture = textureA;
    b.texture = textureB;
    const Mesh other = Mesh::box({0.3f, 0.3f, 0.3f});
    frame([&](Renderer& r) {
        for (int i = 0; i < 6; ++i) {
            // The textures alternate from box to box, yet the six boxes must end up in two
            // batches. Grouping therefore goes by mesh and texture, not by neighbouring
            // submissions. The other mesh adds a third batch although it shares texture A.
            r.submit(box, i % 2 ? a : b, glm::translate(glm::mat4(1.0f), {float(i) - 3.0f, 0, 0}));
        }
        r.submit(other, a, glm::mat4(1.0f));
    });
    EXPECT_EQ(renderer_->lastFrameStats().meshBatches, 3);
    EXPECT_EQ(renderer_->lastFrameStats().meshInstances, 7);
}

TEST_F(RenderFrameTest, MeshesOutsideTheViewAreCulled) {
    const Mesh box = Mesh::box({1, 1, 1});
    frame([&](Renderer& r) {
        r.submit(box, unlit_, glm::translate(glm::mat4(1.0f), {0, 0, 20}));   // behind the camera
        r.submit(box, unlit_, glm::translate(glm::mat4(1.0f), {60, 0, 0}));   // far off to the side
        r.submit(box, unlit_, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0})); // in view
    });
    // The camera stands at z = 8 and looks at the origin. Culled meshes are counted separately and
    // are left out of the instances.
    EXPECT_EQ(renderer_->lastFrameStats().culledMeshes, 2);
    EXPECT_EQ(renderer_->lastFrameStats().meshInstances, 1);
}

TEST_F(RenderFrameTest, TransparentMeshesBlendBackToFrontWhateverTheOrder) {
    const Mesh quad = Mesh::quad({2, 2});
    Material nearMaterial = unlit_, farMaterial = unlit_;
    nearMaterial.transparent = farMaterial.transparent = true;
    nearMaterial.colour = {1, 0, 0, 0.5f};
    farMaterial.colour = {0, 1, 0, 0.5f};
    settings_.sky.enabled = false;
    settings_.camera.view = Camera::lookAt({0, 0, 8}, {0, 0, 0});
    // The camera is at z = 8, so this quad is 6 away and the other one 8. Both are centred on the
    // line of sight, and the middle pixel shows the two of them blended.
    const glm::mat4 nearPose = glm::translate(glm::mat4(1.0f), {0, 0, 2});
    const glm::mat4 farPose(1.0f);
    const Bitmap nearFirst = frame([&](Renderer& r) {
        r.submit(quad, nearMaterial, nearPose);
        r.submit(quad, farMaterial, farPose);
    });
    const Bitmap farFirst = frame([&](Renderer& r) {
        r.submit(quad, farMaterial, farPose);
        r.submit(quad, nearMaterial, nearPose);
    });
    const glm::ivec2 centre = pixelOf({0, 0, 2});
    // Green over black, then red over that: (0.5, 0.25, 0).
    EXPECT_TRUE(near(at(nearFirst, centre), rgba(128, 64, 0))) << str(at(nearFirst, centre));
    EXPECT_TRUE(near(at(farFirst, centre), rgba(128, 64, 0))) << str(at(farFirst, centre));
}

TEST_F(RenderFrameTest, TextureOffsetAndScaleMoveTheImage) {
    const Mesh quad = Mesh::quad({2, 2});
    // The left texel is red and the right one green. Nearest filtering keeps them from mixing, and
    // repeating lets coordinates past 1 start over from the left.
    auto halves = std::make_shared<Texture>(2, 1, TextureFormat::Rgba8,
                                            std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255});
    halves->setFilter(TextureFilter::Nearest);
    halves->setWrap(TextureWrap::Repeat);
    settings_.camera.view = Camera::lookAt({0, 0, 4}, {0, 0, 0});
    // The quad is 2 wide, so these points have texture coordinates of 0.25 and 0.75.
    const glm::ivec2 left = pixelOf({-0.5f, 0, 0}), right = pixelOf({0.5f, 0, 0});
    struct Case {
        const char* name;
        glm::vec2 offset, scale;
        glm::u8vec4 left, right;
    };
    // The coordinate is scaled first and offset afterwards. In the last case 0.25 * 0.5 + 0.5 =
    // 0.625, which is green; adding the offset first would give 0.375 and red. In the second case
    // 0.75 + 0.5 = 1.25 wraps to 0.25, which is red.
    const Case cases[] = {
        {"as authored", {0, 0}, {1, 1}, rgba(255, 0, 0), rgba(0, 255, 0)},
        {"offset by half", {0.5f, 0}, {1, 1}, rgba(0, 255, 0), rgba(255, 0, 0)},
        {"scaled to the first half", {0, 0}, {0.5f, 1}, rgba(255, 0, 0), rgba(255, 0, 0)},
        {"scaled and offset", {0.5f, 0}, {0.5f, 1}, rgba(0, 255, 0), rgba(0, 255, 0)},
    };
    for (const Case& c : cases) {
        Material material = unlit_;
        material.texture = halves;
        material.textureOffset = c.offset;
        material.textureScale = c.scale;
        const Bitmap image = frame([&](Renderer& r) { r.submit(quad, material, glm::mat4(1.0f)); });
        EXPECT_TRUE(near(at(image, left), c.left)) << c.name << " left " << str(at(image, left));
        EXPECT_TRUE(near(at(image, right), c.right)) << c.name << " right " << str(at(image, right));
    }
}

TEST_F(RenderFrameTest, FogTakesDistantMeshesToItsColour) {
    const Mesh box = Mesh::box({1, 1, 1});
    Material white = unlit_;
    // Fog begins at a distance of 12 and is complete at 20. At 16 the share is (16 - 12) / (20 -
    // 12) = 0.5, which turns white into (255, 128, 255) on its way to magenta.
    settings_.fog = Fog{true, {1, 0, 1}, 12.0f, 20.0f};
    settings_.camera.view = Camera::lookAt({0, 1, 8}, {0, 1, 0});
    const Bitmap image = frame([&](Renderer& r) {
        r.submit(box, white, glm::translate(glm::mat4(1.0f), {-1, 1, 4}));     // 4 away: clear
        r.submit(box, white, glm::translate(glm::mat4(1.0f), {2, 1, -8.37f})); // face 16 away: half fog
        r.submit(box, white, glm::translate(glm::mat4(1.0f), {6, 1, -30}));    // 38 away: all fog
    });
    EXPECT_TRUE(near(at(image, pixelOf({-1, 1, 4.5f})), rgba(255, 255, 255)));
    // From the eye at (0, 1, 8) to this point is about 16.0 in a straight line: 15.87 along z and
    // 2 along x. The wider tolerance allows for the fog changing across the face.
    EXPECT_TRUE(near(at(image, pixelOf({2, 1, -7.87f})), rgba(255, 128, 255), 8))
        << str(at(image, pixelOf({2, 1, -7.87f})));
    EXPECT_TRUE(near(at(image, pixelOf({6, 1, -29.5f})), rgba(255, 0, 255)))
        << str(at(image, pixelOf({6, 1, -29.5f})));
}

TEST_F(RenderFrameTest, DirectionalLightShadesFacesByTheirAngle) {
    const Mesh box = Mesh::box({1, 1, 1});
    Material lit; // white, lit
    // The direction is the way the light travels, so it shines straight down onto the top face.
    settings_.light.direction = {0, -1, 0};
    settings_.light.colour = {0.5f, 0.5f, 0.5f};
    settings_.light.intensity = 1.0f;
    settings_.light.ambient = {0.25f, 0.25f, 0.25f};
    const Bitmap image = frame([&](Renderer& r) {
        r.submit(box, lit, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
    });
    // Top faces the light: ambient + light; the front is side-on: ambient only.
    EXPECT_TRUE(near(at(image, pixelOf({0, 1, 0})), rgba(191, 191, 191)))
        << str(at(image, pixelOf({0, 1, 0})));
    EXPECT_TRUE(near(at(image, pixelOf({0, 0.5f, 0.5f})), rgba(64, 64, 64)))
        << str(at(image, pixelOf({0, 0.5f, 0.5f})));
}

TEST_F(RenderFrameTest, UiRadialFillGoesClockwiseFromTheTop) {
    settings_.sky.enabled = false;
    struct Case {
        float fill;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    // A quarter fill covers the top right quadrant, and each further quarter adds the next one
    // clockwise. An amount of 0 draws nothing and 1 the whole quad.
    const Case cases[] = {
        {0.25f, true, false, false, false}, {0.5f, true, true, false, false},
        {0.75f, true, true, true, false},   {1.0f, true, true, true, true},
        {0.0f, false, false, false, false},
    };
    for (const Case& c : cases) {
        UiQuad quad = uiQuad({20, 20, 100, 100}, {1, 1, 1, 1});
        quad.fillAmount = c.fill;
        const Bitmap image = frame([&](Renderer& r) { r.drawUiQuad(quad); });
        // The quad's centre is at (70, 70). Each sample lies 25 to the side of it and 30 above or
        // below, well inside one quadrant, so the exact edge of the fill does not matter.
        const auto white = [&](int x, int y) { return image.at(x, y).r > 200; };
        EXPECT_EQ(white(95, 40), c.topRight) << c.fill;
        EXPECT_EQ(white(95, 100), c.bottomRight) << c.fill;
        EXPECT_EQ(white(45, 100), c.bottomLeft) << c.fill;
        EXPECT_EQ(white(45, 40), c.topLeft) << c.fill;
    }
}

TEST_F(RenderFrameTest, UiNineSliceKeepsCornersAndSpriteRectsPickPartOfATexture) {
    settings_.sky.enabled = false;
    // 3x3 texture: every texel its own colour.
    std::vector<std::uint8_t> texels;
    const glm::u8vec4 colours[9] = {rgba(255, 0, 0),   rgba(0, 255, 0),   rgba(0, 0, 255),
                                    rgba(255, 255, 0), rgba(0, 255, 255), rgba(255, 0, 255),
                                    rgba(128, 0, 0),   rgba(0, 128, 0),   rgba(0, 0, 128)};
    // The texels go in row by row from the top, so colours[row * 3 + column] is the texel at that
    // place. The checks below use these numbers.
    for (const auto& c : colours) {
        texels.insert(texels.end(), {c.r, c.g, c.b, c.a});
    }
    Texture grid(3, 3, TextureFormat::Rgba8, texels);
    // Without filtering every pixel shows exactly one texel, which allows a tolerance of 0.
    grid.setFilter(TextureFilter::Nearest);
    UiQuad sliced = uiQuad({150, 20, 100, 80}, {1, 1, 1, 1}, &grid);
    sliced.border = {1, 1, 1, 1};
    // A border of 1 texel times 10 makes corners of 10 x 10 pixels. The quad covers x 150 to 250
    // and y 20 to 100, so its middle part runs from 160 to 240 and from 30 to 90.
    sliced.borderScale = 10.0f;
    UiQuad sprite = uiQuad({20, 150, 40, 40}, {1, 1, 1, 1}, &grid);
    sprite.sprite = {2, 0, 1, 1}; // the top-right texel
    const Bitmap image = frame([&](Renderer& r) {
        r.drawUiQuad(sliced);
        r.drawUiQuad(sprite);
    });
    EXPECT_TRUE(near(image.at(152, 22), colours[0], 0)) << str(image.at(152, 22));
    // Still the corner's texel, as the corner reaches to just below x = 160 and y = 30. If the
    // texture were simply stretched, each texel would be about 33 pixels wide and (241, 60) would
    // still look right, but the sizes of the corners would not.
    EXPECT_TRUE(near(image.at(158, 28), colours[0], 0));
    EXPECT_TRUE(near(image.at(200, 22), colours[1], 0));
    EXPECT_TRUE(near(image.at(247, 22), colours[2], 0));
    EXPECT_TRUE(near(image.at(152, 60), colours[3], 0));
    EXPECT_TRUE(near(image.at(200, 60), colours[4], 0));
    EXPECT_TRUE(near(image.at(241, 60), colours[5], 0));
    EXPECT_TRUE(near(image.at(247, 97), colours[8], 0));
    EXPECT_TRUE(near(image.at(30, 160), colours[2], 0)) << str(image.at(30, 160));
    EXPECT_TRUE(near(image.at(55, 185), colours[2], 0));
}

// Solid quads and glyphs share a batch; an image starts its own (each pixel reads one texture).
TEST_F(RenderFrameTest, UiDrawsInSubmissionOrderAndBatchesUntilTheImageChanges) {
    settings_.sky.enabled = false;
    // The two images look alike but are separate textures. The batch has to change because of the
    // object that is bound, not because of its contents.
    const Texture imageA = Texture::solid({255, 255, 255, 255});
    const Texture imageB = Texture::solid({255, 255, 255, 255});
    const Bitmap image = frame([&](Renderer& r) {
        r.drawUiQuad(uiQuad({10, 10, 40, 40}, {1, 0, 0, 1}));
        r.drawUiQuad(uiQuad({30, 30, 40, 40}, {0, 0, 1, 1}));
        r.drawText(*font_, "score", {100, 10, 100, 30}, 18.0f, {1, 1, 1, 1});
        r.drawUiQuad(uiQuad({100, 60, 20, 20}, {1, 1, 1, 1}, &imageA));
        r.drawUiQuad(uiQuad({130, 60, 20, 20}, {0, 1, 0, 1}));
        r.drawUiQuad(uiQuad({160, 60, 20, 20}, {1, 1, 1, 1}, &imageB));
    });
    // The red quad covers 10 to 50 and the blue one 30 to 70 in both directions, so this pixel
    // belongs to both.
    EXPECT_TRUE(near(image.at(40, 40), rgba(0, 0, 255), 0)) << "later quads cover earlier ones";
    EXPECT_TRUE(near(image.at(15, 15), rgba(255, 0, 0), 0));
    EXPECT_TRUE(near(image.at(140, 70), rgba(0, 255, 0), 0));
    EXPECT_EQ(renderer_->lastFrameStats().uiBatches, 4) << "solids and text, A, a solid, B";
    // Five quads and the five letters of "score" make more than six, so glyphs count as quads too.
    EXPECT_GT(renderer_->lastFrameStats().uiQuads, 6);
}

TEST_F(RenderFrameTest, LargeSolidQuadsHaveBatchesOfTheirOwnAndKeepTheOrder) {
    settings_.sky.enabled = false;
    const Bitmap image = frame([&](Renderer& r) {
        r.drawText(*font_, "under", {10, 10, 200, 40}, 30.0f, {1, 1, 1, 1});
        r.drawUiQuad(uiQuad({0, 0, 120, 100}, {0, 0.5f, 0, 0.75f})); // a panel over part of it
        r.drawUiQuad(uiQuad({130, 60, 10, 10}, {1, 1, 0, 1}));       // small: joins the panel's batch
        r.drawText(*font_, "over", {20, 60, 200, 40}, 30.0f, {1, 0, 0, 1});
        r.drawUiQuad(uiQuad({200, 100, 8, 8}, {0, 0, 1, 1})); // small: joins the text
    });
    EXPECT_EQ(renderer_->lastFrameStats().uiBatches, 3) << "text, the solids, text";
    // The panel alone over black: 0.5 * 0.75 * 255 is about 96 in green.
    EXPECT_TRUE(near(image.at(115, 95), rgba(0, 96, 0), 2)) << str(image.at(115, 95));
    EXPECT_TRUE(near(image.at(135, 65), rgba(255, 255, 0), 0)) << str(image.at(135, 65));
    EXPECT_TRUE(near(image.at(204, 104), rgba(0, 0, 255), 0)) << str(image.at(204, 104));
    int dimmedWhite = 0, red = 0;
    for (int y = 10; y < 100; ++y) {
        for (int x = 10; x < 120; ++x) {
            const glm::u8vec4 c = image.at(x, y);
            // The panel lets a quarter of the white through, about 64 in each channel, and adds
            // its own 96 to green. Text under the panel therefore shows about (64, 159, 64). Had
            // it been drawn over the panel, it would be plain white and none of these pixels would
            // turn up.
            dimmedWhite += c.r > 50 && c.r < 80 && c.g > 140 ? 1 : 0; // white text under the panel
            red += c.r > 200 && c.g < 60 ? 1 : 0;                     // red text over it
        }
    }
    EXPECT_GT(dimmedWhite, 20);
    EXPECT_GT(red, 20);
}

TEST_F(RenderFrameTest, TheSkyFarBelowTheHorizonIsItsGroundColour) {
    // Looking down steeply over nothing: the bottom of the picture is the sky's plain ground
    // colour, the top still runs towards the horizon.
    settings_.camera.view = Camera::lookAt({0, 5, 0}, {0, 0, -6.0f}); // 40 degrees down
    // Nothing is submitted, so the sky alone fills the picture.
    const Bitmap image = frame([](Renderer&) {});
    EXPECT_TRUE(near(image.at(kWidth / 2, kHeight - 2), rgba(128, 128, 128), 1))
        << str(image.at(kWidth / 2, kHeight - 2));
    // Even at half height, close to the left edge, the view points far enough down for the plain
    // ground colour of 0.5, which is 128.
    EXPECT_TRUE(near(image.at(2, kHeight / 2), rgba(128, 128, 128), 1)) << str(image.at(2, kHeight / 2));
    EXPECT_GT(image.at(kWidth / 2, 1).r, 150)
        << "towards the horizon's white: " << str(image.at(kWidth / 2, 1));
}

TEST_F(RenderFrameTest, FramesThatSetEveryPixelKeepNothingOfTheFramesBefore) {
    // A scene whose ground hides everything below the sky: frames leave the clears out where the
    // GL keeps its buffers, and must then show neither the colour nor the depth of earlier ones.
    const bool keeps = FrameClear::keepsBuffers(renderer_->rendererName());
    settings_.sky.hiddenBelow = 0.1f;
    const Mesh ground = Mesh::plane({200.0f, 200.0f});
    const Mesh box = Mesh::box({0.6f, 0.6f, 0.6f});
    Material groundMaterial = unlit_, red = unlit_, green = unlit_;
    groundMaterial.colour = {0.2f, 0.6f, 0.2f, 1.0f};
    red.colour = {1, 0, 0, 1};
    green.colour = {0, 1, 0, 1};
    // Two boxes on one line of sight against the sky, the red one nearer.
    const glm::vec3 nearBox{0, 3.6f, 4}, farBox{0, 4.2f, 0};
    const glm::ivec2 p = pixelOf(nearBox);
    // The eye is at (0, 3, 8). The near box is 0.6 higher at a distance of 4 and the far one 1.2
    // higher at 8, the same slope of 0.15, so both fall on one pixel.
    ASSERT_EQ(pixelOf(farBox), p);
    auto draw = [&](const Material* boxMaterial, const glm::vec3& at) {
        return frame([&](Renderer& r) {
            r.submit(ground, groundMaterial, glm::mat4(1.0f));
            // A null material stands for a frame without a box: only the ground and the sky are
            // drawn.
            if (boxMaterial) {
                r.submit(box, *boxMaterial, glm::translate(glm::mat4(1.0f), at));
            }
        });
    };
    struct Step {
        const char* what;
        const Material* box;
        glm::vec3 at;
        glm::u8vec4 seen; // at p; the sky where it is (0, 0, 0)
    };
    // Frames take turns between the two halves of the depth range, so steps 1, 3 and 5 share one
    // half and steps 2, 4 and 6 the other. The last two steps thus return to a half that was
    // already used, where depths from two frames earlier could still lie.
    const Step steps[] = {
        {"the near box", &red, nearBox, rgba(255, 0, 0)},
        {"gone: the sky, not the box's colour", nullptr, {}, rgba(0, 0, 0)},
        {"a farther box is not hidden by the near box's depth", &green, farBox, rgba(0, 255, 0)},
        {"gone again", nullptr, {}, rgba(0, 0, 0)},
        {"the near box in the same half as the first frame", &red, nearBox, rgba(255, 0, 0)},
        {"the far box in the same half as the second", &green, farBox, rgba(0, 255, 0)},
    };
    Bitmap skyOnly;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        const Bitmap image = draw(s.box, s.at);
        const FrameStats& stats = renderer_->lastFrameStats();
        if (i > 0) { // the first one follows whatever the last test drew
            EXPECT_EQ(stats.depthCleared, !keeps) << s.what;
            EXPECT_EQ(stats.colourCleared, !keeps) << s.what;
        }
        if (s.box) {
            EXPECT_TRUE(near(at(image, p), s.seen)) << s.what << ": " << str(at(image, p));
            continue;
        }
        // The first frame without a box becomes the reference for the later one. As it cannot be
        // judged against itself, the check for a clearly blue sky below applies to both.
        if (skyOnly.empty()) {
            skyOnly = image;
        }
        EXPECT_TRUE(near(at(image, p), at(skyOnly, p), 1)) << s.what << ": " << str(at(image, p));
        EXPECT_GT(at(image, p).b, at(image, p).r + 40) << s.what << ": " << str(at(image, p));
        EXPECT_TRUE(near(image.at(kWidth / 2, kHeight - 2), rgba(51, 153, 51))) << s.what;
    }
}

TEST_F(RenderFrameTest, FramesThatMayLeavePixelsUnsetClearThemFirst) {
    const bool keeps = FrameClear::keepsBuffers(renderer_->rendererName());
    // A magenta quad over the whole window goes into the frame before each check. Pixels the next
    // frame failed to set would show that colour.
    const UiQuad cover = uiQuad({0, 0, float(kWidth), float(kHeight)}, {1, 0, 1, 1});
    // Without a sky nothing is drawn where no mesh is: the clear colour shows, not the last frame.
    frame([&](Renderer& r) { r.drawUiQuad(cover); });
    FrameSettings bare = settings_;
    bare.sky.enabled = false;
    bare.clearColour = {0, 0, 1, 1};
    Bitmap image = frame(bare, [](Renderer&) {});
    // Without a sky the renderer cannot count on every pixel being drawn, so both clears are
    // expected here even where the buffers are kept.
    EXPECT_TRUE(renderer_->lastFrameStats().colourCleared);
    EXPECT_TRUE(renderer_->lastFrameStats().depthCleared);
    EXPECT_TRUE(near(image.at(kWidth / 2, kHeight / 2), kBlue)) << str(image.at(kWidth / 2, kHeight / 2));

    // A ground said to hide everything looking down by 0.6 or more, which leaves the rows between
    // the sky's plain ground colour (from 0.25) and there to the sky. The centre of the picture
    // looks down by about 0.35, past the ground's edge.
    frame([&](Renderer& r) { r.drawUiQuad(cover); });
    FrameSettings steep = settings_;
    steep.sky.hiddenBelow = 0.6f;
    // The ground is 12 long and is moved to z = 8, so it reaches from z = 2 to 14. The middle of
    // the picture looks at the origin, past the near end of that range, and must show the sky.
    const Mesh ground = Mesh::plane({12.0f, 12.0f});
    Material groundMaterial = unlit_;
    groundMaterial.colour = {0.2f, 0.6f, 0.2f, 1.0f};
    image = frame(steep, [&](Renderer& r) {
        r.submit(ground, groundMaterial, glm::translate(glm::mat4(1.0f), {0, 0, 8}));
    });
    // With the sky on and the ground hiding the rest, the frame sets every pixel, so only a GL
    // that does not keep its buffers clears here.
    EXPECT_EQ(renderer_->lastFrameStats().colourCleared, !keeps);
    EXPECT_TRUE(near(image.at(kWidth / 2, kHeight / 2), rgba(128, 128, 128), 1))
        << str(image.at(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(near(image.at(kWidth / 2, kHeight - 2), rgba(51, 153, 51)))
        << str(image.at(kWidth / 2, kHeight - 2));
}

TEST_F(RenderFrameTest, TextStaysRightWhenTheAtlasGrowsLaterInTheFrame) {
    settings_.sky.enabled = false;
    std::string error;
    // This test loads a font of its own, so its atlas holds nothing that other tests have drawn.
    // The empty path leaves out a bold face.
    auto font = Font::load(Font::kDejaVuSans, "", &error);
    ASSERT_TRUE(font) << error;
    const UiRect rect{10, 10, 200, 40};
    const auto litPixels = [&](const Bitmap& image) {
        int lit = 0;
        for (int y = 10; y < 50; ++y) {
            for (int x = 10; x < 210; ++x) {
                // Counts by green alone. The later text is red, so it would not be counted even if
                // it came into this area.
                lit += image.at(x, y).g > 128 ? 1 : 0;
            }
        }
        return lit;
    };
    // The same word drawn by itself is the measure for the second frame. It also puts the word's
    // glyphs into the atlas before its height is noted below.
    const int alone = litPixels(frame([&](Renderer& r) {
        r.drawText(*font, "Velkora", rect, 28.0f, {0, 1, 0, 1});
    }));
    // Hundreds of characters the atlas has not seen, drawn after the first text was laid out.
    std::string many;
    for (std::uint32_t cp = 0x100; cp < 0x400; ++cp) {
        // Characters from 0x80 to 0x7FF take two bytes in UTF-8: the upper bits go after 0xC0 and
        // the lower six after 0x80. For example 0x100 becomes C4 80. The loop adds 768 characters.
        many += char(0xC0 | (cp >> 6));
        many += char(0x80 | (cp & 0x3F));
    }
    const int atlasHeight = font->atlas().height();
    const Bitmap image = frame([&](Renderer& r) {
        // This text is laid out while the atlas still has its old height. If its texture
        // coordinates were fixed against that height, it would read the wrong rows once the second
        // text makes the atlas grow.
        r.drawText(*font, "Velkora", rect, 28.0f, {0, 1, 0, 1});
        TextOptions wrap;
        wrap.wrap = true;
        r.drawText(*font, many, {0, 120, 320, 120}, 6.0f, {1, 0, 0, 1}, wrap);
    });
    ASSERT_GT(font->atlas().height(), atlasHeight)
        << "the atlas did not grow; the test needs more characters";
    EXPECT_GT(alone, 200);
    // Five percent of play is allowed, as the glyphs may be sampled slightly differently from the
    // larger atlas.
    EXPECT_NEAR(litPixels(image), alone, alone / 20);
}

TEST_F(RenderFrameTest, ScreenshotIsAPngWithTheTopRowFirst) {
    settings_.sky.enabled = false;
    frame([&](Renderer& r) { r.drawUiQuad(uiQuad({0, 0, 20, 10}, {1, 0, 1, 0.5f})); });
    // capture() must still see the frame: draw it again and save before swapping.
    renderer_->beginFrame(settings_);
    renderer_->drawUiQuad(uiQuad({0, 0, 20, 10}, {1, 0, 1, 1}));
    renderer_->endFrame();
    const auto dir = std::filesystem::temp_directory_path() / ("velkora-shot-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    std::string error;
    ASSERT_TRUE(renderer_->saveScreenshot(path, &error)) << error;
    window_->swapBuffers();
    const auto png = loadPngFile(path, &error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, kWidth);
    EXPECT_EQ(png->height, kHeight);
    EXPECT_EQ(png->at(5, 5), rgba(255, 0, 255, 255));
    // Row 235 is among the last ten. In a file written bottom row first it would hold the magenta
    // quad and not black.
    EXPECT_EQ(png->at(5, kHeight - 5), rgba(0, 0, 0, 255));
    // The folder "missing" was never made. Saving must not create it, but return false and say
    // why.
    EXPECT_FALSE(renderer_->saveScreenshot((dir / "missing" / "x.png").string(), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST_F(RenderFrameTest, BrokenMeshIsLoggedOnceAndSkipped) {
    Mesh broken = Mesh::quad({1, 1});
    // A quad has the vertices 0 to 3, so index 5 points past the end of the vertex data and must
    // not reach GL.
    broken.setIndices({0, 1, 5});
    LogCapture log;
    // Echoing is a setting of the whole process. It is switched off only while the expected
    // message is logged and then turned on again for the tests that follow; the capture still
    // receives the message.
    Log::setEchoToStderr(false);
    frame([&](Renderer& r) { r.submit(broken, unlit_, glm::mat4(1.0f)); });
    // The mesh is submitted in two frames, but the log must hold the message once, so the renderer
    // has to remember that it has already complained.
    frame([&](Renderer& r) { r.submit(broken, unlit_, glm::mat4(1.0f)); });
    Log::setEchoToStderr(true);
    EXPECT_EQ(log.count("Mesh: index 5 out of range (4 vertices); not drawn"), 1);
    EXPECT_FALSE(log.contains("GL error"));
    EXPECT_EQ(renderer_->lastFrameStats().meshInstances, 0);
}

TEST_F(RenderFrameTest, EditedMeshesAndTexturesUploadAgain) {
    Mesh box = Mesh::box({1, 1, 1}, {1, 0, 0, 1});
    // A white texture leaves the vertex colours as they are, so the first two pictures depend on
    // the mesh alone.
    auto texture = std::make_shared<Texture>(Texture::solid({255, 255, 255, 255}));
    Material material = unlit_;
    material.texture = texture;
    const glm::ivec2 front = pixelOf({0, 0.5f, 0.5f});
    const auto draw = [&] {
        return frame([&](Renderer& r) {
            r.submit(box, material, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
        });
    };
    EXPECT_TRUE(near(at(draw(), front), rgba(255, 0, 0)));
    // The colours are changed in place, in the same mesh that was just drawn. The renderer has to
    // notice the edit, or it would go on using the red data it uploaded before.
    for (glm::vec4& c : box.editColours()) {
        c = {0, 1, 1, 1};
    }
    EXPECT_TRUE(near(at(draw(), front), rgba(0, 255, 255)));
    // The texture's one pixel becomes blue. Multiplied by the cyan vertices, (0, 1, 1) * (0, 0,
    // 1), it gives blue, so both edits have to be in effect.
    texture->editPixels() = {0, 0, 255, 255};
    EXPECT_TRUE(near(at(draw(), front), rgba(0, 0, 255)));
}

TEST_F(RenderFrameTest, MeshFromAClosedWindowDrawsInTheNextOne) {
    // The mesh outlives the second window. The buffers uploaded there go with that context, so the
    // shared renderer has to upload the mesh again and must not use the old buffer names.
    const Mesh box = Mesh::box({1, 1, 1}, {0, 1, 0, 1});
    {
        WindowConfig config;
        config.width = 64;
        config.height = 64;
        config.vsync = false;
        std::string error;
        auto other = Window::create(config, &error);
        ASSERT_TRUE(other) << error;
        auto otherRenderer = Renderer::create(*other, &error);
        ASSERT_TRUE(otherRenderer) << error;
        otherRenderer->beginFrame(settings_);
        otherRenderer->submit(box, unlit_, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
        otherRenderer->endFrame();
        // Makes sure the mesh was really drawn, and so uploaded, in the other context; otherwise
        // the rest would prove nothing.
        ASSERT_EQ(otherRenderer->lastFrameStats().meshInstances, 1);
        // The window goes before its renderer: the renderer must not free into a dead context.
        other.reset();
        otherRenderer.reset();
    }
    // The other window took over the current context and is now gone, so this one has to be made
    // current before drawing.
    window_->makeCurrent();
    LogCapture log;
    Log::setEchoToStderr(false);
    const Bitmap image = frame([&](Renderer& r) {
        r.submit(box, unlit_, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
    });
    Log::setEchoToStderr(true);
    EXPECT_TRUE(near(at(image, pixelOf({0, 0.5f, 0.5f})), rgba(0, 255, 0)))
        << str(at(image, pixelOf({0, 0.5f, 0.5f})));
    EXPECT_FALSE(log.contains("GL error"));
}

TEST_F(RenderFrameTest, SubmissionsOutsideAFrameAreIgnored) {
    const Mesh box = Mesh::box({1, 1, 1});
    LogCapture log;
    Log::setEchoToStderr(false);
    // A mesh and a quad are both turned away, yet the log gets a single line: the message is not
    // repeated for each call.
    renderer_->submit(box, unlit_, glm::mat4(1.0f));
    renderer_->drawUiQuad(uiQuad({0, 0, 10, 10}, {1, 1, 1, 1}));
    Log::setEchoToStderr(true);
    EXPECT_EQ(log.count("Renderer: submit outside beginFrame/endFrame is ignored"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
    // An empty frame afterwards shows that the mesh was dropped and not held back for the next
    // beginFrame.
    frame([](Renderer&) {});
    EXPECT_EQ(renderer_->lastFrameStats().meshInstances, 0);
}

} // namespace
} // namespace engine
