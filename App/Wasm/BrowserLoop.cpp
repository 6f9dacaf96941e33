#include "App/Wasm/BrowserLoop.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Input.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Browser/Wasm/TabOpener.h"
#include "Engine/Services/Services.h"
#include "Engine/Services/Share/Wasm/PageClipboard.h"
#include "Engine/Services/Web/Wasm/FetchWebService.h"
#include "Engine/Services/Web/Web.h"
#include "Engine/UI/RectTransform.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velkora::app {

namespace {

// The page's one game, from handToBrowser until it has finished.
GameSession* running = nullptr;

// How long the last frames took (milliseconds of the page's main thread), for the benchmarks.
struct FrameTimes {
    std::array<float, 4096> recent{};
    std::uint64_t count = 0;
    // Every callback's whole work, for a mean that the browser's coarse clock (0.1 ms steps in
    // some browsers) does not blur when frames are shorter than that.
    double callbackMs = 0.0;

    void add(double ms) {
        recent[static_cast<std::size_t>(count++ % recent.size())] = static_cast<float>(ms);
    }
};
FrameTimes frameTimes;

bool timedStep() {
    const double start = emscripten_get_now();
    const bool more = stepGame(*running);
    frameTimes.add(emscripten_get_now() - start);
    return more;
}

EM_JS(void, velkoraTellExited, (int status), {
    if (Module.velkoraExited) {
        Module.velkoraExited(status);
    }
});

EM_JS(void, velkoraTellRunning, (), { Module.velkoraRunning = true; });

void finish() {
    emscripten_cancel_main_loop();
    GameSession* session = running;
    running = nullptr;
    const int status = finishGame(*session);
    delete session;
    velkoraTellExited(status);
}

void runFrames();

void frame() {
    const double start = emscripten_get_now();
    runFrames();
    frameTimes.callbackMs += emscripten_get_now() - start;
}

void runFrames() {
    if (!running) {
        return;
    }
    if (running->windowed) {
        if (!timedStep()) {
            finish();
        }
        return;
    }
    // Headless: the virtual clock runs as fast as the machine allows, in slices that leave the
    // page responsive.
    const double sliceEnd = emscripten_get_now() + 12.0;
    do {
        if (!timedStep()) {
            finish();
            return;
        }
    } while (emscripten_get_now() < sliceEnd);
}

} // namespace

int handToBrowser(std::unique_ptr<GameSession> session) {
    running = session.release();
    if (running->windowed) {
        running->windowed->window().setVisibilityListener([](bool visible) {
            if (!running || visible) {
                return;
            }
            // A hidden page gets no frames: hold the game now, and keep what is in the
            // preference store, as a phone may close the page without telling it.
            running->windowed->holdNow();
            engine::Preferences::save();
        });
    }
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    velkoraTellRunning();
    return 0;
}

void installBrowserWeb(engine::Runtime& runtime) {
    engine::Web::install(runtime, std::make_unique<engine::FetchWebService>());
}

void installBrowserServices(engine::Runtime&) {
    engine::Browser::install(std::make_unique<engine::TabOpener>());
    engine::Share::install(std::make_unique<engine::ClipboardShareService>(engine::pageClipboard()));
}

} // namespace velkora::app

// For the page and its tests, as JSON text (valid until the next call):
// velkora_summary: the run's --summary fields as they are now, with the player car's shown
// "speed" and sideways "car_x" (null outside a race) and the "tilt" the input reads (x, y, z in
// g); null once the run has ended;
// velkora_frame_stats: {"frames", "callback_ms" (all the frame callbacks' time), "mean_ms",
// "median_ms", "p95_ms"} of the run's frames so far (the last 4096), each from the start of the
// frame's work to its end, rendering included;
// velkora_ui_rect: where the shown UI object at PATH (as `click PATH` names it) is on the canvas,
// {"x", "y", "width", "height"} in drawing-buffer pixels, or null.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* velkora_summary() {
    static std::string text;
    if (!velkora::app::running) {
        text = "null";
        return text.c_str();
    }
    nlohmann::json s = velkora::app::runSummary(*velkora::app::running);
    const velkora::RaceMaster* race = velkora::RaceMaster::instance.get();
    const velkora::BasePlayerCar* car = race ? race->playerCarReference.get() : nullptr;
    s["speed"] = car ? nlohmann::json(car->carDashboard.actualRealSpeed) : nlohmann::json(nullptr);
    s["car_x"] = car ? nlohmann::json(car->transform().position().x) : nlohmann::json(nullptr);
    const glm::vec3 tilt = engine::Input::acceleration();
    s["tilt"] = {tilt.x, tilt.y, tilt.z};
    text = s.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velkora_frame_stats() {
    static std::string text;
    const auto& times = velkora::app::frameTimes;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(times.count, times.recent.size()));
    std::vector<float> sorted(times.recent.begin(), times.recent.begin() + static_cast<std::ptrdiff_t>(n));
    std::sort(sorted.begin(), sorted.end());
    double total = 0.0;
    for (float ms : sorted) {
        total += ms;
    }
    const auto at = [&](double q) {
        return n ? sorted[std::min(n - 1, static_cast<std::size_t>(q * n))] : 0.0f;
    };
    text = nlohmann::json{{"frames", times.count},
                          {"callback_ms", times.callbackMs},
                          {"mean_ms", n ? total / static_cast<double>(n) : 0.0},
                          {"median_ms", at(0.5)},
                          {"p95_ms", at(0.95)}}
               .dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* velkora_ui_rect(const char* path) {
    static std::string text;
    text = "null";
    const engine::SceneObject* object =
        velkora::app::running && path ? velkora::app::running->runtime.findByPath(path) : nullptr;
    const auto* rect =
        object && object->activeInHierarchy() ? object->getComponent<engine::RectTransform>() : nullptr;
    if (rect) {
        const engine::UiRect r = rect->screenRect();
        text = nlohmann::json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}}.dump();
    }
    return text.c_str();
}

} // extern "C"
