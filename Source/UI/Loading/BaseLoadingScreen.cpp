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
    co_await engine::waitUntil([operation] { return operation->isDone(); });
}

} // namespace velkora
