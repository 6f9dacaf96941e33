// Render time per frame of a race-like scene at 1280x720 on whatever GL the display offers
// (llvmpipe under Xvfb on CI machines). Skips when no display is available.
#include "Engine/Platform/Window.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/Renderer.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The scene: a road of 10 tiles with 200 scenery meshes beside it, 60 cars (body, cabin and
// four wheels each), 100 smoke particles, two skid marks, blob shadows, and a HUD of 20 quads
// and 10 texts.
struct RaceScene {
    // Members are destroyed in reverse order, so the textures, materials, meshes, font and
    // renderer are released while the window still exists. Keep the window first.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Font> font;
    // The meshes are built together with the struct, before open has created a window or renderer.
    Mesh road = Mesh::plane({16.0f, 40.0f}, {1.0f, 4.0f});
    Mesh verge = Mesh::plane({30.0f, 40.0f});
    Mesh body = Mesh::box({1.8f, 0.6f, 4.2f});
    Mesh cabin = Mesh::box({1.5f, 0.5f, 2.0f});
    Mesh wheel = Mesh::box({0.3f, 0.7f, 0.7f});
    std::array<Mesh, 4> scenery = {Mesh::box({1.0f, 6.0f, 1.0f}), Mesh::box({3.0f, 3.0f, 3.0f}),
                                   Mesh::box({0.4f, 4.0f, 0.4f}), Mesh::box({6.0f, 2.0f, 1.0f})};
    Material roadMaterial, vergeMaterial, wheelMaterial, cabinMaterial;
    std::array<Material, 6> paints;
    std::array<Material, 4> sceneryMaterials;
    std::vector<glm::mat4> carPoses;
    std::vector<glm::mat4> sceneryPoses;
    std::vector<Particle> smoke;
    std::vector<LinePoint> skid;
    std::vector<std::string> labels;
    std::shared_ptr<Texture> roadTexture;
    FrameSettings settings;

    // Must succeed before draw is called. It creates the window first because the renderer is made
    // from it, then prepares everything that stays the same between frames. On failure it returns
    // false and the object is left half built, so openScene drops it.
    bool open(std::string& error) {
        WindowConfig config;
        config.width = 1280;
        config.height = 720;
        // Without this, the swap benchmark could measure the wait for the display's refresh
        // instead of the work.
        config.vsync = false;
        config.resizable = false;
        window = Window::create(config, &error);
        if (!window) {
            return false;
        }
        renderer = Renderer::create(*window, &error);
        font = Font::load(Font::kDejaVuSans, Font::kDejaVuSansBold, &error);
        if (!renderer || !font) {
            return false;
        }
        // A striped road texture, repeated along the tiles.
        Bitmap stripes(64, 64, {70, 70, 75, 255});
        // Paints a stripe 4 texels wide over half of the texture's height, so repeating the
        // texture gives a dashed line.
        for (int y = 0; y < 32; ++y) {
            for (int x = 30; x < 34; ++x) {
                stripes.set(x, y, {230, 230, 230, 255});
            }
        }
        roadTexture =
            std::make_shared<Texture>(std::move(stripes), TextureFilter::Mipmapped, TextureWrap::Repeat);
        roadMaterial.texture = roadTexture;
        vergeMaterial.colour = {0.35f, 0.55f, 0.3f, 1.0f};
        wheelMaterial.colour = {0.1f, 0.1f, 0.1f, 1.0f};
        cabinMaterial.colour = {0.2f, 0.25f, 0.3f, 1.0f};
        for (std::size_t i = 0; i < paints.size(); ++i) {
            // Shades run from blue to red: the first paint has red 0.3 and blue 0.9, the last has
            // red 0.8 and blue 0.3.
            paints[i].colour = {0.3f + 0.1f * float(i), 0.2f, 0.9f - 0.12f * float(i), 1.0f};
        }
        for (std::size_t i = 0; i < sceneryMaterials.size(); ++i) {
            sceneryMaterials[i].colour = {0.2f + 0.15f * float(i), 0.45f, 0.25f, 1.0f};
        }
        const float lanes[4] = {-5.0f, -1.75f, 1.75f, 5.0f};
        for (int i = 0; i < 60; ++i) {
            // i / 4 is an integer division, which makes 15 rows of four cars, 16 units apart, and
            // i % 3 staggers them. Car 7 stands at x = 5, z = 8 + 16 + 3 = 27.
            const glm::vec3 at(lanes[i % 4], 0.35f, 8.0f + float(i / 4) * 16.0f + float(i % 3) * 3.0f);
            carPoses.push_back(glm::translate(glm::mat4(1.0f), at));
        }
        for (int i = 0; i < 200; ++i) {
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            // Each pair shares a z, one mesh on either side, at 11 to 26 units from the middle.
            // Meshes 0 and 1 both stand at z = -20, at x = -11 and 13.5. The last pair is at z =
            // 376.
            const glm::vec3 at(side * (11.0f + float(i % 7) * 2.5f), 1.0f, float(i / 2) * 4.0f - 20.0f);
            sceneryPoses.push_back(glm::translate(glm::mat4(1.0f), at));
        }
        for (int i = 0; i < 100; ++i) {
            Particle p;
            // The sine scatters particles within 1.5 units of the middle without a random
            // generator, so every run draws the same cloud.
            p.position = {std::sin(float(i)) * 1.5f, 0.3f + float(i % 10) * 0.12f,
                          -2.5f - float(i % 25) * 0.1f};
            p.size = 0.4f + float(i % 5) * 0.15f;
            p.colour = {0.8f, 0.8f, 0.8f, 0.35f};
            p.rotation = float(i);
            smoke.push_back(p);
        }
        // Alpha falls from 0.8 to 0 over the 6 units, so the mark fades out behind. draw uses
        // these points twice, shifted to either side.
        skid = {{{0.0f, 0.02f, 0.0f}, 0.3f, {0.05f, 0.05f, 0.05f, 0.8f}},
                {{0.2f, 0.02f, -6.0f}, 0.3f, {0.05f, 0.05f, 0.05f, 0.0f}}};
        for (int i = 0; i < 10; ++i) {
            // Built once here so that draw does not spend frame time on composing strings.
            labels.push_back("Score " + std::to_string(1000 * i + 345) + " m");
        }
        settings.camera.view = Camera::lookAtZForward({0.0f, 3.5f, -8.0f}, {0.0f, 1.0f, 12.0f});
        settings.camera.fieldOfView = 60.0f;
        settings.fog.enabled = true;
        // The road's last tile is placed at z = 360, so the far part of the scene lies beyond the
        // fog's end.
        settings.fog.start = 80.0f;
        settings.fog.end = 220.0f;
        return true;
    }

    // Submits one complete frame between beginFrame and endFrame, with the same content every
    // time. It neither waits for the GL nor swaps buffers; callers choose that, which is what
    // separates the two benchmarks.
    void draw() {
        Renderer& r = *renderer;
        r.beginFrame(settings);
        for (int t = 0; t < 10; ++t) {
            const float z = float(t) * 40.0f;
            r.submit(road, roadMaterial, glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, z}));
            // The verges are 30 wide and centred 23 units out, so they begin at x = 8, where the
            // 16 wide road ends. They lie 0.01 lower than the road.
            r.submit(verge, vergeMaterial, glm::translate(glm::mat4(1.0f), {-23.0f, -0.01f, z}));
            r.submit(verge, vergeMaterial, glm::translate(glm::mat4(1.0f), {23.0f, -0.01f, z}));
        }
        for (std::size_t i = 0; i < sceneryPoses.size(); ++i) {
            r.submit(scenery[i % 4], sceneryMaterials[i % 4], sceneryPoses[i]);
        }
        for (std::size_t i = 0; i < carPoses.size(); ++i) {
            const glm::mat4& pose = carPoses[i];
            // Six meshes per car make 360 submissions for 60 cars, by far the largest share of the
            // frame's meshes.
            r.submit(body, paints[i % paints.size()], pose);
            r.submit(cabin, cabinMaterial, glm::translate(pose, {0.0f, 0.5f, -0.3f}));
            for (int w = 0; w < 4; ++w) {
                // The low bit of w picks the side and the next one the axle: w = 1 gives x = 0.9,
                // z = -1.3, and w = 2 gives x = -0.9, z = 1.3.
                const glm::vec3 offset(w % 2 ? 0.9f : -0.9f, -0.05f, w / 2 ? 1.3f : -1.3f);
                r.submit(wheel, wheelMaterial, glm::translate(pose, offset));
            }
            // Column 3 of a glm matrix holds the translation, here the car's position.
            r.drawBlobShadow(glm::vec3(pose[3]), {2.2f, 4.8f}, 0.45f);
        }
        r.submitParticles(smoke);
        r.submitLine(skid, glm::translate(glm::mat4(1.0f), {-0.8f, 0.0f, 0.0f}), LineAlignment::Flat);
        r.submitLine(skid, glm::translate(glm::mat4(1.0f), {0.8f, 0.0f, 0.0f}), LineAlignment::Flat);
        for (int i = 0; i < 20; ++i) {
            UiQuad q;
            // Two rows of ten, at y = 20 and 640. The rightmost quad ends at x = 1110 and the
            // lower row at y = 690, inside the 1280x720 window.
            q.rect = {20.0f + float(i % 10) * 110.0f, i < 10 ? 20.0f : 640.0f, 100.0f, 50.0f};
            q.colour = {0.0f, 0.0f, 0.0f, 0.45f};
            // Only the last quad is partly filled, so the frame includes one fill-amount case.
            q.fillAmount = i == 19 ? 0.6f : 1.0f;
            r.drawUiQuad(q);
        }
        for (int i = 0; i < 10; ++i) {
            TextOptions centred{HorizontalAlign::Centre, VerticalAlign::Middle};
            // Uses the same rectangles as the top row of quads and is drawn after them, so each
            // label sits centred on its panel.
            r.drawText(*font, labels[std::size_t(i)], {20.0f + float(i) * 110.0f, 20.0f, 100.0f, 50.0f},
                       16.0f, {1.0f, 1.0f, 1.0f, 1.0f}, centred);
        }
        r.endFrame();
    }
};

// Opens the scene on the first call and shares it between both benchmarks and their repeated runs,
// so the setup is paid once. A failure is remembered too: the fallback text keeps the string
// non-empty, which stops later calls from trying again. Returns null after marking the benchmark
// as skipped, so callers must return at once.
RaceScene* openScene(benchmark::State& state) {
    static std::unique_ptr<RaceScene> scene;
    static std::string failure;
    if (!scene && failure.empty()) {
        auto candidate = std::make_unique<RaceScene>();
        if (candidate->open(failure)) {
            scene = std::move(candidate);
        } else if (failure.empty()) {
            failure = "cannot open the scene";
        }
    }
    if (!scene) {
        state.SkipWithError(failure.c_str());
    }
    return scene.get();
}

// Reads the last frame only, which stands for the whole run because draw submits the same scene
// each time.
void reportFrame(benchmark::State& state, const Renderer& renderer) {
    const FrameStats& stats = renderer.lastFrameStats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["culled"] = stats.culledMeshes;
    state.counters["triangles"] = stats.triangles;
}

// Submitting, sorting, uploading and rasterising one frame (waits for the GL to finish).
void BM_RenderRaceFrame(benchmark::State& state) {
    RaceScene* scene = openScene(state);
    if (!scene) {
        return;
    }
    // Five untimed frames let first-use work happen before measuring; finish makes sure the GL has
    // completed each one.
    for (int warm = 0; warm < 5; ++warm) {
        scene->draw();
        scene->renderer->finish();
    }
    for (auto _ : state) {
        scene->draw();
        scene->renderer->finish();
    }
    reportFrame(state, *scene->renderer);
}
// Wall-clock time is used because rasterising may run on the GPU or on other threads, which this
// thread's CPU time would miss.
BENCHMARK(BM_RenderRaceFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the window's buffer swap, which under Xvfb copies the frame to the X server.
void BM_RenderRaceFrameWithSwap(benchmark::State& state) {
    RaceScene* scene = openScene(state);
    if (!scene) {
        return;
    }
    for (auto _ : state) {
        scene->draw();
        scene->window->swapBuffers();
        // Polling is inside the timed loop, so handling window events counts towards the result
        // along with the swap.
        scene->window->pollEvents();
    }
    reportFrame(state, *scene->renderer);
}
BENCHMARK(BM_RenderRaceFrameWithSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
