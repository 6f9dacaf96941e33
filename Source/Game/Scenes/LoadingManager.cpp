#include "Source/Game/Scenes/LoadingManager.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Text.h"

#include <string>

namespace velkora {

using engine::Log;
using engine::Time;

void LoadingManager::SetSceneToLoad(const std::string& sceneToLoad) {
    levelToLoad = sceneToLoad;
}

void LoadingManager::resetRunState() {
    firstStartupDelay = true;
    levelToLoad.clear();
}

void LoadingManager::DoLoad(const std::string& sceneToLoad) {
    if (alreadyLoading) {
        return;
    }
    levelToLoad = sceneToLoad;
    DoLoad();
}

void LoadingManager::DoLoad() {
    if (alreadyLoading) {
        return;
    }
    alreadyLoading = true;
    // Activating the object runs onEnable, whose DoLoad is ignored now that a load runs.
    sceneObject().setActive(true);
    startRoutine(LoadLevelWithProgress());
}

void LoadingManager::onEnable() {
    DoLoad();
}

void LoadingManager::show(int progress) {
    if (loadingProgressBar) {
        loadingProgressBar->setValueWithoutNotify(static_cast<float>(progress) / 100.0f);
    }
    if (processLabel) {
        processLabel->setText(std::to_string(progress) + "%");
    }
}

engine::Routine LoadingManager::LoadLevelWithProgress() {
    if (firstStartupDelay) {
        co_await engine::waitSeconds(0.5f);
        firstStartupDelay = false;
    }
    co_await engine::waitSeconds(0.05f);

    Time::setTimeScale(0.0f);
    if (levelToLoad.empty() || !(operation_ = runtime().loadSceneAsync(levelToLoad))) {
        if (levelToLoad.empty()) {
            Log::info("There is no level to load!");
        } // else the runtime has logged the unknown name
        // The game stays frozen, but the next request may load: the overlay goes away and the
        // manager takes requests again.
        alreadyLoading = false;
        sceneObject().setActive(false);
        co_return;
    }
    operation_->setAllowSceneActivation(false);
    displayed_ = 0;
    show(displayed_);

    while (operation_->progress() < 0.9f) {
        co_await engine::waitEndOfFrame();
        actual_ = static_cast<int>(operation_->progress() * 100.0f);
        if (displayed_ < actual_) {
            ++displayed_;
        }
        show(displayed_);
    }

    co_await engine::waitFrames(4);
    const float frameTime = Time::unscaledDeltaTime();
    const int fps = frameTime > 0.0f ? static_cast<int>(1.0f / frameTime) : kFrameByFrameFps;
    if (fps >= kFrameByFrameFps) {
        if (debugMode && txtDebug) {
            txtDebug->setText("FPS: " + std::to_string(fps) + " Using Frame by frame");
        }
        while (displayed_ < 100) {
            ++displayed_;
            show(displayed_);
            co_await engine::nextFrame();
        }
    } else {
        if (debugMode && txtDebug) {
            txtDebug->setText("FPS: " + std::to_string(fps) + " Using Tween");
        }
        engine::TweenHandle bar = engine::Tweens::intFromTo(
                                      [this](int v) {
                                          displayed_ = v;
                                          show(v);
                                      },
                                      displayed_, 100, 1.0f)
                                      .setEase(engine::Ease::InOutSine)
                                      .setRealTime()
                                      .setTarget(this);
        // Made before the co_await: GCC 12 destroys temporaries of a co_await expression twice
        // when the suspended sequence is destroyed, and this one holds a weak reference.
        engine::WaitAwaiter whilePlaying = engine::waitWhile([bar] { return bar.isPlaying(); });
        co_await whilePlaying;
    }

    engine::AudioSystem::setListenerPaused(false);
    Time::setTimeScale(1.0f);
    OnLoadingCompleted.invoke();
    operation_->setAllowSceneActivation(true);
    // The activation leaves this scene, and this object with it; a manager that outlives its
    // scene (kept across loads) cleans up after itself.
    while (!operation_->isDone()) {
        co_await engine::nextFrame();
    }
    runtime().destroy(&sceneObject());
}

} // namespace velkora
