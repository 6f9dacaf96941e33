#pragma once

#include "Engine/Core/Routine.h"
#include "Source/Utilities/CustomMono.h"

#include <memory>

namespace engine {
class SceneLoad;
}

namespace velkora {

enum class LOADING_TARGET { MENU_SCENE = 0, GARAGE_SCENE = 1, RACE_SCENE = 2 };

// A plain timed loader: loads its target scene in the background and lets it in after `delay`
// seconds.
class BaseLoadingScreen : public CustomMono {
public:
    LOADING_TARGET loadingTarget = LOADING_TARGET::MENU_SCENE;
    float delay = 1.0f;
    std::shared_ptr<engine::SceneLoad> asyncOperation;

    // The scene name of a target ("" for a value outside the list).
    static const char* sceneOf(LOADING_TARGET target);

protected:
    void awake() override { initializeCustomMono(); }
    void start() override;

private:
    engine::Routine loadTarget(const char* scene);
};

// The loading screen of the scenes that use the timed loader.
class Loading : public BaseLoadingScreen {};

} // namespace velkora
