// Render time per frame of the real race scene (the game's own content, built as the game
// builds it) at 1280 x 720, drawn through the SceneRenderer on whatever GL the display offers
// (llvmpipe under Xvfb on CI machines). Skips when no window can be opened.
#include "App/CommandLine.h"
#include "App/GameRunner.h"
#include "Content/ContentRegistry.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GraphicsQuality.h"
#include "Engine/Scene/SceneRegistry.h"
#include "Engine/Scene/SceneRenderer.h"
#include "Engine/Services/Services.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

// The race scene two seconds in, with its window and renderer; built once for all benchmarks.
struct RaceFixture {
    std::filesystem::path dataDir;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Runtime> runtime;
    SceneRenderer* sceneRenderer = nullptr;

    bool open(std::string& error) {
        WindowConfig config;
        config.width = 1280;
        config.height = 720;
        config.vsync = false;
        config.resizable = false;
        window = Window::create(config, &error);
        if (!window) {
            return false;
        }
        renderer = Renderer::create(*window, &error);
        if (!renderer) {
            return false;
        }
        dataDir = std::filesystem::temp_directory_path() / "velkora-scene-render-bench";
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        if (std::string e = Services::open(dataDir); !e.empty()) {
            error = e;
            return false;
        }
        // The game's start-up lines would drown the benchmark's table.
        Log::setSink([](LogLevel, std::string_view) {});
        Log::setEchoToStderr(false);
        Random::seed(1);
        Localization::load(Services::contentFolder() / "Localization");
        runtime = std::make_unique<Runtime>();
        runtime->setHeadless(false);
        runtime->setScreenSize(1280, 720);
        velkora::app::RunOptions options;
        options.headless = true; // silent audio; the window and renderer are this fixture's
        options.ads = "off";
        velkora::app::installEngineSystems(*runtime, options);
        sceneRenderer = &runtime->addSystem<SceneRenderer>(*renderer, *window);
        velkora::registerContent(*runtime);
        if (!runtime->loadScene("race")) {
            error = "the race scene is not part of this build";
            return false;
        }
        for (int i = 0; i < 120; ++i) {
            runtime->frame(1.0f / 60.0f);
        }
        renderer->finish();
        return true;
    }

    ~RaceFixture() {
        if (sceneRenderer) {
            sceneRenderer->detach();
        }
        runtime.reset();
        if (Services::isOpen()) {
            Services::close();
        }
        Log::setSink(nullptr);
        Log::setEchoToStderr(true);
        if (!dataDir.empty()) {
            std::filesystem::remove_all(dataDir);
        }
    }
};

std::unique_ptr<RaceFixture> fixture;
std::string failure;

RaceFixture* race(benchmark::State& state) {
    if (!fixture && failure.empty()) {
        auto candidate = std::make_unique<RaceFixture>();
        if (candidate->open(failure)) {
            fixture = std::move(candidate);
            // Torn down before the services' own statics, which were made during open().
            std::atexit([] { fixture.reset(); });
        } else if (failure.empty()) {
            failure = "cannot open the race";
        }
    }
    if (!fixture) {
        state.SkipWithError(failure.c_str());
    }
    return fixture.get();
}

void report(benchmark::State& state, const RaceFixture& f) {
    const FrameStats& stats = f.renderer->lastFrameStats();
    const SceneRegistry* registry = f.runtime->findSystem<SceneRegistry>();
    state.counters["mesh_renderers"] = registry ? double(registry->meshRenderers().size()) : 0.0;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.meshInstances;
    state.counters["culled"] = stats.culledMeshes;
    state.counters["triangles"] = stats.triangles;
    state.counters["ui_quads"] = stats.uiQuads;
}

// The SceneRenderer's frame alone: frame settings, every registered mesh, shadow, effect and
// UI item submitted, then drawn (waits for the GL to finish). The scene does not move.
void BM_SceneRenderRace(benchmark::State& state) {
    RaceFixture* f = race(state);
    if (!f) {
        return;
    }
    for (auto _ : state) {
        f->sceneRenderer->render(*f->runtime);
        f->renderer->finish();
    }
    report(state, *f);
}
BENCHMARK(BM_SceneRenderRace)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole race frame as the windowed game runs it, game logic and drawing, without the swap.
void BM_SceneRenderRaceFullFrame(benchmark::State& state) {
    RaceFixture* f = race(state);
    if (!f) {
        return;
    }
    for (auto _ : state) {
        f->runtime->frame(1.0f / 60.0f);
        f->renderer->finish();
    }
    report(state, *f);
}
BENCHMARK(BM_SceneRenderRaceFullFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A race frame drawn and swapped at a graphics quality preset (0..5) against the floor of the
// same window: a frame that only clears and swaps. Both are timed alternately, a few frames at a
// time, through glFinish; `ratio` is the median race frame over the median floor frame (budget
// 3), frame_ms the median race frame.
void BM_SceneRenderRaceVsFloor(benchmark::State& state) {
    RaceFixture* f = race(state);
    if (!f) {
        return;
    }
    f->runtime->system<GraphicsQuality>().setPreset(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    FrameSettings empty;
    empty.sky.enabled = false;
    // CPU time of the whole process (llvmpipe draws on threads of its own), steadier than the
    // wall clock on a busy machine.
    auto cpuMs = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        return ms(usage.ru_utime) + ms(usage.ru_stime);
    };
    double floorCpu = 0.0, frameCpu = 0.0;
    auto timed = [&](double& cpu, auto&& draw) {
        const double cpuBefore = cpuMs();
        const auto began = Clock::now();
        draw();
        f->window->swapBuffers();
        f->renderer->finish();
        cpu += cpuMs() - cpuBefore;
        return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
    };
    std::vector<double> floor, frame;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            floor.push_back(timed(floorCpu, [&] {
                f->renderer->beginFrame(empty);
                f->renderer->endFrame();
            }));
        }
        for (int i = 0; i < 5; ++i) {
            frame.push_back(timed(frameCpu, [&] { f->sceneRenderer->render(*f->runtime); }));
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double floorMs = median(floor);
    const double frameMs = median(frame);
    state.counters["floor_ms"] = floorMs;
    state.counters["frame_ms"] = frameMs;
    state.counters["ratio"] = floorMs > 0.0 ? frameMs / floorMs : 0.0;
    const double frames = double(std::max<size_t>(frame.size(), 1));
    state.counters["floor_cpu_ms"] = floorCpu / frames;
    state.counters["frame_cpu_ms"] = frameCpu / frames;
    state.counters["cpu_ratio"] = floorCpu > 0.0 ? frameCpu / floorCpu : 0.0;
    f->sceneRenderer->render(*f->runtime); // the stats of a race frame, not of the floor's
    report(state, *f);
    state.counters["scene_height"] = f->renderer->lastFrameStats().sceneHeight;
    f->runtime->system<GraphicsQuality>().setPreset(QualityPreset::kHighest);
}
BENCHMARK(BM_SceneRenderRaceVsFloor)
    ->ArgName("preset")
    ->DenseRange(0, 5)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
