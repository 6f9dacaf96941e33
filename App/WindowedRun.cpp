/*
 * Feeds window events and pads to the game's input, holds the game while its window is in the
 * background, and paces frames that the swap does not hold back. WindowedRun drives the three
 * helpers from frame(): GamepadKeys is fed first, then FocusHold decides whether time stands
 * still, then the runtime steps, and FrameLimiter is asked only after a swap. A run comes from
 * open(), which hands one out only with a window and renderer in place, so the frame code uses
 * both unchecked.
 */
#include "App/WindowedRun.h"

#include "App/CacheFolder.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/ProgramCache.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneRenderer.h"
#include "Engine/Script/InputRecorder.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace velkora::app {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

// ---- GamepadKeys ----

bool GamepadKeys::isMapped(Key key) {
    return std::find(kMappedKeys.begin(), kMappedKeys.end(), key) != kMappedKeys.end();
}

// Compares the merged state of both sides before and after the write, and tells the input only
// when it flips. With Left held on the keyboard and on a d-pad, letting go of one sends nothing;
// the key-up follows when the second goes too. side must be keyboard_ or pad_, as the merge reads
// those.
void GamepadKeys::set(std::array<bool, static_cast<int>(Key::Count)>& side, Key key, bool down,
                      engine::InputState& input) {
    const std::size_t i = index(key);
    const bool before = keyboard_[i] || pad_[i];
    side[i] = down;
    const bool after = keyboard_[i] || pad_[i];
    if (before != after) {
        input.feedKey(key, after);
    }
}

void GamepadKeys::feed(const engine::InputEvent& event, engine::InputState& input) {
    const bool keyEvent =
        event.type == engine::InputEvent::Type::KeyDown || event.type == engine::InputEvent::Type::KeyUp;
    if (!keyEvent || !isMapped(event.key)) {
        input.feed(event);
        if (event.type == engine::InputEvent::Type::FocusLost) {
            // Without this, a key still marked as held would look unchanged at its next press, and
            // the input, which has released it, would not hear of it.
            reset();
        }
        return;
    }
    // A repeat is no change of state, and one arriving after reset() would otherwise count as a
    // new press.
    if (event.repeat) {
        return;
    }
    set(keyboard_, event.key, event.type == engine::InputEvent::Type::KeyDown, input);
}

void GamepadKeys::feedPads(std::span<const engine::GamepadState> pads, engine::InputState& input) {
    // Between the two levels the old state stands: with 0.6 and 0.4, a trigger at 0.5 stays held
    // if it was held and free if it was free, so a hovering finger does not make the key flicker.
    auto hysteresis = [](bool held, float value, float press, float release) {
        return held ? value > release : value > press;
    };
    // The game reads the merged pad itself for what it takes by action (the stick's steering,
    // nitro, horn): the stick that is pushed furthest, every button held on any pad.
    engine::GamepadState merged;
    // These starting values mean released, so with no pad connected every mapped key is let go on
    // the pad side.
    float gas = 0.0f, brake = 0.0f;
    bool left = false, right = false, up = false, down = false, back = false;
    for (const engine::GamepadState& pad : pads) {
        if (!pad.connected) {
            continue;
        }
        merged.connected = true;
        for (std::size_t a = 0; a < merged.axes.size(); ++a) {
            // Compared by size but kept with its sign: a stick at -0.8 beats another pad's 0.5.
            // Each axis is chosen on its own, and a tie keeps the earlier pad.
            if (std::abs(pad.axes[a]) > std::abs(merged.axes[a])) {
                merged.axes[a] = pad.axes[a];
            }
        }
        for (std::size_t b = 0; b < merged.buttons.size(); ++b) {
            merged.buttons[b] = merged.buttons[b] || pad.buttons[b];
        }
        // Turns -1..1 into 0..1 of travel: an axis at 0.5 gives 0.75, enough to press, and one at
        // -0.5 gives 0.25, enough to release.
        gas = std::max(gas, (pad.axis(GamepadAxis::RightTrigger) + 1.0f) * 0.5f);
        brake = std::max(brake, (pad.axis(GamepadAxis::LeftTrigger) + 1.0f) * 0.5f);
        left |= pad.pressed(GamepadButton::DpadLeft);
        right |= pad.pressed(GamepadButton::DpadRight);
        up |= pad.pressed(GamepadButton::A) || pad.pressed(GamepadButton::DpadUp);
        down |= pad.pressed(GamepadButton::B) || pad.pressed(GamepadButton::DpadDown);
        back |= pad.pressed(GamepadButton::Start) || pad.pressed(GamepadButton::Back);
    }
    // Handed over even when no pad is connected, so that an unplugged pad does not leave its last
    // state behind.
    input.setGamepad(merged);
    gasTrigger_ = hysteresis(gasTrigger_, gas, 0.6f, 0.4f);
    brakeTrigger_ = hysteresis(brakeTrigger_, brake, 0.6f, 0.4f);
    set(pad_, Key::Left, left, input);
    set(pad_, Key::Right, right, input);
    set(pad_, Key::Up, up || gasTrigger_, input);
    set(pad_, Key::Down, down || brakeTrigger_, input);
    set(pad_, Key::Escape, back, input);
}

// Sends no key-ups, so it belongs only where the input releases its own keys as well; otherwise a
// key could stay down there with nothing left to release it.
void GamepadKeys::reset() {
    keyboard_.fill(false);
    pad_.fill(false);
    gasTrigger_ = brakeTrigger_ = false;
}

// ---- FocusHold ----

void FocusHold::update(bool hold, engine::Runtime& runtime) {
    engine::TimeState& time = runtime.time();
    // May be null, in which case only the time scale is held.
    engine::AudioSystem* audio = runtime.findSystem<engine::AudioSystem>();
    if (hold) {
        if (!holding_) {
            holding_ = true;
            savedTimeScale_ = time.timeScale;
            savedListenerPaused_ = audio && audio->mixer().listenerPaused();
        } else {
            // The game changed them while held: that is what it wants once the window is back.
            if (time.timeScale != 0.0f) {
                // The hold itself writes 0 on every held frame, so a non-zero scale found here can
                // only have been written since. A game that sets 0.5 while held resumes at 0.5.
                savedTimeScale_ = time.timeScale;
            }
            if (audio && !audio->mixer().listenerPaused()) {
                savedListenerPaused_ = false;
            }
        }
        // Written again on each held frame, after the checks above, so what the game set is
        // remembered but does not start it moving.
        time.timeScale = 0.0f;
        if (audio) {
            audio->mixer().setListenerPaused(true);
        }
    } else if (holding_) {
        // Reached only on the first frame after a hold. Putting the saved values back on every
        // free frame would undo the game's own pauses.
        holding_ = false;
        time.timeScale = savedTimeScale_;
        if (audio) {
            audio->mixer().setListenerPaused(savedListenerPaused_);
        }
    }
}

// ---- FrameLimiter ----

FrameLimiter::FrameLimiter(int refreshHz) {
    setRefreshRate(refreshHz);
}

void FrameLimiter::setRefreshRate(int refreshHz) {
    const int hz = refreshHz > 0 ? refreshHz : kUnknownRefreshHz;
    // Divided in floating point, as a whole-number 1 / hz would be 0 for any rate above 1. 50 Hz
    // gives 20 ms.
    period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hz));
}

// The first call only sets the starting point, the following ones watch the intervals, and once
// limiting has begun it stays on. The caller has to sleep for the returned time, or the slots mean
// nothing.
FrameLimiter::Clock::duration FrameLimiter::afterFrame(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        last_ = now;
        slot_ = now + period_;
        return Clock::duration::zero();
    }
    const Clock::duration interval = now - last_;
    last_ = now;
    if (!limiting_) {
        // At 60 Hz the period is 16.7 ms and the bar about 13.3 ms: frames of 5 ms count up, and
        // one of 15 ms sets the count back to 0, so a lone quick frame does not start the limit.
        fastFrames_ = interval < period_ * kFastShare ? fastFrames_ + 1 : 0;
        if (fastFrames_ < kFastFramesToLimit) {
            return Clock::duration::zero();
        }
        limiting_ = true;
        slot_ = now + period_;
        return slot_ - now;
    }
    if (now >= slot_) {
        // Late (a slow frame): start the clock again from here rather than rushing to catch up.
        slot_ = now + period_;
        return Clock::duration::zero();
    }
    const Clock::duration wait = slot_ - now;
    // Steps on from the slot and not from now, so small oversleeps do not add up. With a 16 ms
    // period, a slot at 100 ms and a frame shown at 90 ms, the wait is 10 ms and the next slot is
    // 116 ms.
    slot_ += period_;
    return wait;
}

// ---- WindowedRun ----

WindowedRun::WindowedRun(engine::Runtime& runtime) : runtime_(runtime) {}

std::unique_ptr<WindowedRun> WindowedRun::open(engine::Runtime& runtime, std::string* error,
                                               std::chrono::steady_clock::time_point startedAt) {
    std::unique_ptr<WindowedRun> run(new WindowedRun(runtime));
    run->startedAt_ = startedAt;
    engine::WindowConfig config;
    config.title = "Velkora";
    config.width = 1280;
    config.height = 720;
    config.resizable = true;
    config.vsync = true;
    std::string reason;
    run->window_ = engine::PlatformWindow::create(config, &reason);
    if (run->window_) {
        // Compiling the first program of a process sets the driver's compiler up; binaries skip it.
        const auto folder = cacheFolder();
        std::optional<engine::ProgramCache> programs;
        if (folder) {
            std::string problem;
            programs = engine::ProgramCache::open(engine::ProgramCache::fileIn(*folder),
                                                  engine::ProgramCache::currentDriver(), &problem);
            if (!problem.empty()) {
                engine::Log::info("Renderer: program cache " + problem + "; compiling afresh");
            }
        }
        // The cache lives only until the end of this block, so the pointer is good for the create
        // call and no longer.
        run->renderer_ = engine::Renderer::create(*run->window_, &reason, programs ? &*programs : nullptr);
        if (std::string problem;
            run->renderer_ && programs && programs->changed() && !programs->save(&problem)) {
            engine::Log::info("Renderer: program cache not kept: " + problem);
        }
    }
    // Catches a failed window as well as a failed renderer, with the reason from whichever step
    // failed. Nothing has been added to the runtime yet.
    if (!run->renderer_) {
        if (error) {
            *error = reason;
        }
        return nullptr;
    }
    run->sceneRenderer_ = &runtime.addSystem<engine::SceneRenderer>(*run->renderer_, *run->window_);
    // The first frame's texts would otherwise bake their glyphs (about a millisecond each).
    if (engine::Font* font = run->sceneRenderer_->font()) {
        if (const auto folder = cacheFolder()) {
            font->keepGlyphsIn(*folder);
        }
    }
    runtime.system<engine::InputState>();
    // A window that never had the focus (no window manager, as under Xvfb) is not held.
    run->hadFocus_ = run->window_->hasFocus();
    run->limiter_.setRefreshRate(run->window_->refreshRate());
    run->followScreenSize();
    return run;
}

WindowedRun::~WindowedRun() {
    // Null when open() gave up early. Otherwise the scene renderer was given the window and
    // renderer, which are destroyed right after this body, so it has to let go of them first.
    if (sceneRenderer_) {
        sceneRenderer_->detach();
    }
}

void WindowedRun::followScreenSize() {
    const glm::ivec2 fb = window_->framebufferSize();
    // Both sides must be above zero: at 1280 x 0 the last size stands.
    if (fb.x > 0 && fb.y > 0 && (fb.x != runtime_.screenWidth() || fb.y != runtime_.screenHeight())) {
        runtime_.setScreenSize(fb.x, fb.y);
    }
}

void WindowedRun::pollInput() {
    window_->pollEvents();
    engine::InputState& input = runtime_.system<engine::InputState>();
    for (const engine::InputEvent& event : window_->events()) {
        gamepadKeys_.feed(event, input);
    }
    hadFocus_ = hadFocus_ || window_->hasFocus();
    const bool hold = window_->isMinimized() || (hadFocus_ && !window_->hasFocus());
    // Pads are not read while held, so a button meant for another program does not reach the game.
    if (!hold) {
        std::array<engine::GamepadState, 4> pads;
        for (int i = 0; i < static_cast<int>(pads.size()); ++i) {
            pads[static_cast<std::size_t>(i)] = window_->gamepad(i);
        }
        gamepadKeys_.feedPads(pads, input);
    }
    focusHold_.update(hold, runtime_);
}

float WindowedRun::nextFrameSeconds(const RunOptions& options) {
    const auto now = std::chrono::steady_clock::now();
    const float real = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    if (options.dt) {
        return *options.dt;
    }
    // A stall of 2 s counts as 0.25 s, so the game does not leap ahead after it.
    return std::clamp(real, 0.0f, kMaxFrameSeconds);
}

void WindowedRun::screenshot(const RunOptions& options) {
    if (screenshotDone_ || options.screenshot.empty() || !options.screenshotAt ||
        runtime_.time().unscaledTime < *options.screenshotAt - 1e-9) {
        return;
    }
    // Set before the attempt, so a failed write is logged once and not retried every frame.
    screenshotDone_ = true;
    std::string error;
    if (renderer_->saveScreenshot(options.screenshot, &error)) {
        const glm::ivec2 size = renderer_->framebufferSize();
        engine::Log::milestone("Screenshot saved to " + options.screenshot + " (" + std::to_string(size.x) +
                               "x" + std::to_string(size.y) + ", at " +
                               std::to_string(runtime_.time().unscaledTime) + " s)");
    } else {
        engine::Log::error("Screenshot: " + options.screenshot + " couldn't be written: " + error);
    }
}

bool WindowedRun::frame(const RunOptions& options, engine::InputRecorder* recorder) {
    if (!started_) {
        started_ = true;
        // Without this the first step would be measured from an unset time, and the one after
        // holdNow() would include the time away.
        lastFrame_ = std::chrono::steady_clock::now();
    }
    if (runtime_.quitRequested() || window_->shouldClose()) {
        return false;
    }
    // The small margin lets a time summed from fixed steps count as reached when rounding leaves
    // it a hair short.
    if (options.quitAfter && runtime_.time().unscaledTime >= *options.quitAfter - 1e-9) {
        return false;
    }
    pollInput();
    followScreenSize();
    // A minimised window keeps its framebuffer on some systems (X11): nothing is drawn or swapped.
    sceneRenderer_->setSuspended(window_->isMinimized());
    // A count that has not risen after the step means nothing was drawn, so there is nothing to
    // capture or swap.
    const std::uint64_t drawn = sceneRenderer_->framesDrawn();
    if (recorder) {
        recorder->setHeld(focusHold_.holding());
    }
    runtime_.frame(nextFrameSeconds(options));
    const bool drewThisFrame = sceneRenderer_->framesDrawn() != drawn;
    if constexpr (engine::kHostPacesFrames) {
        // The browser calls the frames at the display's refresh, and none while the page is hidden.
        if (drewThisFrame) {
            screenshot(options);
            openAudioOnce();
        }
        return true;
    }
    if (drewThisFrame) {
        // Comes before the swap, after which the back buffer's contents are undefined.
        screenshot(options);
        window_->swapBuffers();
        if (!frameShown_) {
            frameShown_ = true;
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - startedAt_);
            engine::Log::info("Window: first frame on screen, " + std::to_string(ms.count()) +
                              " ms after the start");
            openAudioOnce();
        }
        // A fixed --dt is a scripted run that does not follow the clock: it runs as fast as it can.
        if (!options.dt) {
            // Asked after the swap, so a swap that waits for the display shows up as a full
            // interval and no sleep is added.
            std::this_thread::sleep_for(limiter_.afterFrame(std::chrono::steady_clock::now()));
        }
    } else {
        // Minimised: nothing to show and no vsync to wait for.
        std::this_thread::sleep_for(limiter_.period());
    }
    return true;
}

void WindowedRun::openAudioOnce() {
    // Opening the sound device loads its backends (milliseconds), which the first frame need not
    // wait for: until now the mix has kept time silently.
    if (engine::AudioSystem* audio = runtime_.findSystem<engine::AudioSystem>()) {
        audio->openDevice();
    }
}

void WindowedRun::holdNow() {
    // The input and the merge must forget their keys together, or the next press of a key held at
    // this moment would be taken for no change.
    runtime_.system<engine::InputState>().releaseAll();
    gamepadKeys_.reset();
    focusHold_.update(true, runtime_);
    // The time away is not game time: the next frame counts from when the page is back.
    started_ = false;
}

} // namespace velkora::app
