#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/UI/UiEvent.h"

#include <memory>
#include <string>

namespace engine {
class SceneLoad;
class Slider;
class Text;
} // namespace engine

namespace velkora {

// Loads a scene in the background behind a progress bar while the old scene stands frozen
// (time scale 0) beneath it, then lets the new scene activate at time scale 1. At most one load
// runs per manager; further requests during a load are ignored.
class LoadingManager : public engine::Component {
public:
    // Frame rate below which the bar's last stretch is a 1 s tween instead of one percent a frame.
    static constexpr int kFrameByFrameFps = 30;

    engine::Slider* loadingProgressBar = nullptr; // 0..1
    engine::Text* processLabel = nullptr;         // "NN%"
    engine::Text* txtDebug = nullptr;
    bool debugMode = false;
    bool alreadyLoading = false;
    engine::UiEvent<> OnLoadingCompleted;

    static inline bool firstStartupDelay = true;
    static inline std::string levelToLoad;

    static void SetSceneToLoad(const std::string& sceneToLoad);
    void DoLoad(const std::string& sceneToLoad);
    void DoLoad();

    // The shown percentage (0..100).
    int displayedProgress() const { return displayed_; }
    int actualProgress() const { return actual_; }

    // The static state of a fresh process (tests run several in one).
    static void resetRunState();

protected:
    void onEnable() override;

private:
    engine::Routine LoadLevelWithProgress();
    void show(int progress);

    std::shared_ptr<engine::SceneLoad> operation_;
    int actual_ = 0;
    int displayed_ = 0;
};

} // namespace velkora
