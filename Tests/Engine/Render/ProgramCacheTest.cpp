/*
 * Checks the cache of linked shader programs, first as a plain file and then with a real driver.
 * The plain tests store made-up binaries, save them, and reopen the file under the same driver
 * name, under another one and after damage. The fixture below opens a window, starts a renderer
 * with an empty cache so that it compiles and stores its programs, and starts another from what
 * was stored. Both renderers draw the same frame, and the pictures must match. The GL tests are
 * skipped where there is no display.
 */
#include "Engine/Render/ProgramCache.h"

#include "Engine/Core/Log.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Only clears the way: the folder does not exist when this returns. Saving a cache into it
// therefore also has to create it. The process id keeps parallel runs apart.
fs::path freshFolder(const char* what) {
    const fs::path folder =
        fs::temp_directory_path() / (std::string(what) + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    return folder;
}

ProgramCache::Binary binary(std::uint32_t format, std::vector<std::uint8_t> data) {
    ProgramCache::Binary b;
    b.format = format;
    b.data = std::move(data);
    return b;
}

TEST(ProgramCacheTest, KeepsOneDriversBinariesByTheirSources) {
    const fs::path folder = freshFolder("velkora-programs");
    const fs::path file = ProgramCache::fileIn(folder);
    // No file exists yet, and opening it simply gives an empty cache. The driver's name goes with
    // the file as a whole, while the keys stand for single programs.
    ProgramCache cache = ProgramCache::open(file, "Mesa\nllvmpipe\n3.2");
    EXPECT_EQ(cache.size(), 0u);
    const std::uint64_t mesh = ProgramCache::key("mesh", "vs", "fs", "#define LIT");
    const std::uint64_t sky = ProgramCache::key("sky", "vs", "fs", "");
    cache.put(mesh, binary(7, {1, 2, 3}));
    cache.put(sky, binary(7, {4, 5}));
    cache.put(ProgramCache::key("none", "", "", ""), binary(7, {})); // nothing to keep
    ASSERT_TRUE(cache.changed());
    std::string error;
    ASSERT_TRUE(cache.save(&error)) << error;
    // Saving resets the mark, so a caller can use changed() to skip writes that would store
    // nothing new.
    EXPECT_FALSE(cache.changed());

    std::string problem;
    const ProgramCache again = ProgramCache::open(file, "Mesa\nllvmpipe\n3.2", &problem);
    EXPECT_TRUE(problem.empty()) << problem;
    // Two entries and not three: the binary without data was not stored.
    ASSERT_EQ(again.size(), 2u);
    ASSERT_NE(again.find(mesh), nullptr);
    EXPECT_EQ(again.find(mesh)->format, 7u);
    EXPECT_EQ(again.find(mesh)->data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(again.find(sky)->data, (std::vector<std::uint8_t>{4, 5}));

    // Same file, but the last part of the driver's name differs. Binaries suit the driver that
    // made them, so none of them may be offered after an update.
    const ProgramCache updated = ProgramCache::open(file, "Mesa\nllvmpipe\n3.3", &problem);
    EXPECT_EQ(updated.size(), 0u) << "another driver's binaries are not offered";
    EXPECT_NE(problem.find("another driver's programs"), std::string::npos) << problem;

    std::ofstream(file, std::ios::binary | std::ios::trunc) << "VKPROGS1 but not whole";
    // The string still holds the reason from the driver check, so it is emptied before the next
    // open reports into it.
    problem.clear();
    EXPECT_EQ(ProgramCache::open(file, "Mesa\nllvmpipe\n3.2", &problem).size(), 0u);
    EXPECT_NE(problem.find("checksum"), std::string::npos) << problem;
    fs::remove_all(folder);
}

TEST(ProgramCacheTest, EveryPartOfAProgramMakesItsKey) {
    const std::uint64_t base = ProgramCache::key("mesh", "vertex", "fragment", "#define LIT");
    EXPECT_EQ(base, ProgramCache::key("mesh", "vertex", "fragment", "#define LIT"));
    EXPECT_NE(base, ProgramCache::key("ui", "vertex", "fragment", "#define LIT"));
    EXPECT_NE(base, ProgramCache::key("mesh", "vertex2", "fragment", "#define LIT"));
    EXPECT_NE(base, ProgramCache::key("mesh", "vertex", "fragment2", "#define LIT"));
    EXPECT_NE(base, ProgramCache::key("mesh", "vertex", "fragment", "#define TEXTURED"));
    // Both sets of parts join to "abc". The keys can only differ if the boundaries between the
    // parts count as well as the text.
    EXPECT_NE(ProgramCache::key("a", "bc", "", ""), ProgramCache::key("ab", "c", "", ""))
        << "text moved from one part to the next";
}

// Under Xvfb (the render tests' filter): the real driver's binaries.
class RenderProgramCacheTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 96, kHeight = 64;

    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none. Skipping here keeps the test body from running, so the
        // tests may rely on window_.
        if (!display || !*display) {
            GTEST_SKIP() << "no display (run under tools/xvfb-test)";
        }
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        config.resizable = false;
        std::string error;
        window_ = Window::create(config, &error);
        ASSERT_NE(window_, nullptr) << error;
        folder_ = freshFolder("velkora-programs-gl");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Each call reads the file afresh for the driver in use, so what one cache object holds
    // reaches another only through save().
    ProgramCache openCache(std::string* problem = nullptr) const {
        return ProgramCache::open(ProgramCache::fileIn(folder_), ProgramCache::currentDriver(), problem);
    }

    // A frame that uses the mesh, effect, sky and UI programs.
    Bitmap drawWith(Renderer& renderer) {
        FrameSettings settings;
        settings.camera.view = Camera::lookAt({0, 3, 8}, {0, 0, 0});
        renderer.beginFrame(settings);
        Material lit;
        lit.colour = {0.8f, 0.3f, 0.2f, 1.0f};
        renderer.submit(box_, lit, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
        renderer.drawBlobShadow({1, 0.01f, 1}, {1.5f, 1.5f}, 0.8f);
        UiQuad quad;
        quad.rect = UiRect{4, 4, 20, 10};
        quad.colour = glm::vec4(0, 0, 1, 1);
        renderer.drawUiQuad(quad);
        renderer.endFrame();
        // The picture is read before the swap, as the contents of the back buffer are not defined
        // afterwards.
        Bitmap image = renderer.capture();
        window_->swapBuffers();
        return image;
    }

    std::unique_ptr<Window> window_;
    fs::path folder_;
    Mesh box_ = Mesh::box({1, 1, 1});
};

TEST_F(RenderProgramCacheTest, ASecondStartLoadsEveryProgramAndDrawsTheSame) {
    ProgramCache first = openCache();
    std::string error;
    // The cache starts empty, so the renderer has to compile its programs and puts their binaries
    // into it through the pointer.
    auto compiled = Renderer::create(*window_, &error, &first);
    ASSERT_NE(compiled, nullptr) << error;
    ASSERT_TRUE(first.changed()) << "every compiled program's binary joins the cache";
    ASSERT_GT(first.size(), 0u);
    ASSERT_TRUE(first.save(&error)) << error;
    const Bitmap before = drawWith(*compiled);
    // The first renderer is gone before the second is created, so the second cannot lean on its
    // programs.
    compiled.reset();

    std::string problem;
    ProgramCache second = openCache(&problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(second.size(), first.size());
    // Capturing starts before the second renderer is created, so that errors from loading the
    // binaries are seen as well as those from drawing.
    LogCapture log;
    auto loaded = Renderer::create(*window_, &error, &second);
    ASSERT_NE(loaded, nullptr) << error;
    // A program that had to be compiled would have been stored and would have marked the cache as
    // changed.
    EXPECT_FALSE(second.changed()) << "every program came from its binary";
    const Bitmap after = drawWith(*loaded);
    EXPECT_TRUE(before.pixels == after.pixels) << "the loaded programs draw what the compiled ones drew";
    EXPECT_FALSE(log.contains(LogLevel::Error, "GL error")) << "no GL error";
}

TEST_F(RenderProgramCacheTest, ABinaryTheDriverRefusesIsCompiledAgainAndReplaced) {
    ProgramCache cache = openCache();
    // The key must be made of the same name and sources the renderer uses. The probe below
    // confirms that, as otherwise the bad binary would sit under a key nobody asks for.
    const std::uint64_t sky = ProgramCache::key("sky", shaders::kSkyVertex, shaders::kSkyFragment, "");
    const std::vector<std::uint8_t> garbage(512, 0x5a);
    std::string error;
    {
        // The probe has a cache and renderer of its own, and both are gone at the closing brace.
        // It only serves to learn the binary format this driver uses.
        ProgramCache probe = openCache();
        auto renderer = Renderer::create(*window_, &error, &probe);
        ASSERT_NE(renderer, nullptr) << error;
        ASSERT_NE(probe.find(sky), nullptr) << "the sky program's key";
        // With a format the driver knows, the refusal comes from the bytes. An unknown format
        // would be turned down as an invalid enum before they mattered.
        cache.put(sky, binary(probe.find(sky)->format, garbage)); // the driver's format, not its bytes
    }
    LogCapture log;
    auto renderer = Renderer::create(*window_, &error, &cache);
    ASSERT_NE(renderer, nullptr) << error;
    ASSERT_NE(cache.find(sky), nullptr);
    EXPECT_NE(cache.find(sky)->data, garbage) << "the compiled program's binary replaces the refused one";
    EXPECT_TRUE(cache.changed());
    // Drawing uses the sky program that was compiled in place of the refused binary, so an error
    // left over from either step would reach the log.
    drawWith(*renderer);
    EXPECT_FALSE(log.contains(LogLevel::Error, "GL error")) << "the refusal leaves no GL error behind";
}

} // namespace
} // namespace engine
