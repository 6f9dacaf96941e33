#include "Source/UI/Loading/BaseLoadingScreen.h"

#include "Engine/Core/Runtime.h"

namespace velkora {

const char* BaseLoadingScreen::sceneOf(LOADING_TARGET target) {
    switch (target) {
    case LOADING_TARGET::MENU_SCENE:
        return "menu";
    case LOADING_TARGET::GARAGE_SCENE:
        return "garage";
    case LOADING_TARGET::RACE_SCENE:
        return "race";
    }
    return "";
}

void BaseLoadingScreen::start() {
    const char* scene = sceneOf(loadingTarget);
    if (*scene) {
        startRoutine(loadTarget(scene));
    }
}

engine::Routine BaseLoadingScreen::loadTarget(const char* scene) {
    asyncOperation = runtime().loadSceneAsync(scene);
    if (!asyncOperation) {
        co_return;
    }
    asyncOperation->setAllowSceneActivation(false);
    co_await engine::waitSeconds(delay);
    asyncOperation->setAllowSceneActivation(true);
    std::shared_ptr<engine::SceneLoad> operation = asyncOperation;
    // Made before the co_await: GCC 12 destroys temporaries of a co_await expression twice when
    // the suspended sequence is destroyed (a quit mid-load), and this one holds a shared pointer.
    engine::WaitAwaiter untilDone = engine::waitUntil([operation] { return operation->isDone(); });
    co_await untilDone;
}

} // namespace velkora
