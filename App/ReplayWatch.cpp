/*
 * Plays a recorded run back in the window at the pace it was recorded. A pass of the loop polls
 * the window, acts on the viewer's keys and then either redraws the still picture while paused or
 * runs one frame through playReplayFrame, shows it and sleeps until it is due. The pause flag is
 * shared with an overlay on the scene renderer, which draws the marker.
 */
#include "App/ReplayWatch.h"

#include "App/RunRecording.h"
#include "App/WindowedRun.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneRenderer.h"
#include "Engine/Script/InputReplay.h"

#include <chrono>
#include <thread>

namespace velkora::app {

namespace {

using Clock = std::chrono::steady_clock;

// Further behind the recording than this, the pacing starts again from now instead of hurrying.
constexpr std::chrono::milliseconds kMaxLag{250};
// Keeps the paused loop, which runs no game frames, from spinning at full speed.
constexpr std::chrono::milliseconds kPausedFrame{16};

void drawMarker(engine::Renderer& renderer, const engine::Font* font, glm::vec2 screen, bool paused) {
    if (!font) {
        return;
    }
    const std::string& text = engine::Localization::get(paused ? "GAME/REPLAY_PAUSED" : "GAME/REPLAY");
    // Under the HUD's distance, in the HUD's own 1280 x 720 units scaled to the window's height.
    const float unit = screen.y / 720.0f;
    // In a window 1080 high the unit is 1.5, so the running marker sits at 30, 135 and measures
    // 195 by 42.
    const engine::UiRect box{20.0f * unit, 90.0f * unit, (paused ? 250.0f : 130.0f) * unit, 28.0f * unit};
    engine::UiQuad back;
    back.rect = box;
    back.colour = {0.0f, 0.0f, 0.0f, 0.55f};
    renderer.drawUiQuad(back);
    engine::TextOptions centred;
    centred.horizontal = engine::HorizontalAlign::Centre;
    centred.vertical = engine::VerticalAlign::Middle;
    renderer.drawText(*font, text, box, 18.0f * unit, {1.0f, 0.35f, 0.3f, 1.0f}, centred);
}

} // namespace

void watchReplay(WindowedRun& run, engine::InputReplay& replay, const RunOptions& options) {
    engine::Runtime& runtime = run.runtime();
    engine::Window& window = run.window();
    engine::SceneRenderer& scene = run.sceneRenderer();
    bool paused = false;
    // The lambda refers to a local, so the overlay has to be cleared before this function returns.
    scene.overlay = [&paused](engine::Renderer& r, const engine::Font* font, glm::vec2 screen) {
        drawMarker(r, font, screen, paused);
    };
    FocusHold hold;
    bool held = false;
    Clock::time_point base = Clock::now();
    Clock::duration recorded{0};
    while (!window.shouldClose()) {
        window.pollEvents();
        bool stop = false;
        for (const engine::InputEvent& e : window.events()) {
            if (e.type != engine::InputEvent::Type::KeyDown || e.repeat) {
                continue;
            }
            if (e.key == engine::Key::P || e.key == engine::Key::Space) {
                paused = !paused;
                // Restarting the clock on both edges of a pause keeps the time spent paused from
                // counting as lag.
                base = Clock::now();
                recorded = Clock::duration{0};
            } else if (e.key == engine::Key::Escape || e.key == engine::Key::Q) {
                stop = true;
            }
        }
        if (stop) {
            break;
        }
        if (paused) {
            scene.render(runtime);
            window.swapBuffers();
            std::this_thread::sleep_for(kPausedFrame);
            continue;
        }
        // The small tolerance lets a sum of frame times that rounds just under the limit still end
        // the run.
        if (runtime.quitRequested() ||
            (options.quitAfter && runtime.time().unscaledTime >= *options.quitAfter - 1e-9)) {
            break;
        }
        const std::uint64_t drawn = scene.framesDrawn();
        // Read before playReplayFrame starts this frame; the pacing below needs the length of the
        // frame just played.
        const float dt = replay.hasNextFrame() ? replay.recording().frames[replay.framesPlayed()].dt : 0.0f;
        if (!playReplayFrame(runtime, replay, hold, held)) {
            break;
        }
        // The counter moves when the frame drew something; otherwise the picture on screen is left
        // as it is.
        if (scene.framesDrawn() != drawn) {
            run.screenshot(options);
            window.swapBuffers();
            run.openAudioOnce();
        }
        recorded += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
        // With 48 ms recorded since base and 40 ms gone by, this sleeps 8 ms. When late by up to
        // kMaxLag it doesn't sleep, so playback catches up.
        const Clock::time_point due = base + recorded;
        const Clock::time_point now = Clock::now();
        if (now < due) {
            std::this_thread::sleep_for(due - now);
        } else if (now - due > kMaxLag) {
            base = now;
            recorded = Clock::duration{0};
        }
    }
    scene.overlay = nullptr;
}

} // namespace velkora::app
