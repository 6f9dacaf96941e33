/*
 * Builds one race with its HUD for a test, steps it frame by frame and reads back what it shows.
 * The constructor first resets process-wide state, then fills the data containers, and builds the
 * scene last. The destructor ends the runtime before it clears the shared services. The helpers
 * look objects up by path on each call, so a test may replace objects in between.
 */
#include "Tests/Source/UI/HudFixture.h"

#include "Engine/Input/InputState.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Analytics/AnalyticsSink.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiSystem.h"
#include "Source/Ads/AdManager.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/UI/GameOverPanel.h"

#include <filesystem>

namespace velkora::test {

HudFixture::HudFixture() {
    AdManager::resetRunState();
    AnalyticsHelper::eventused.clear();
    engine::Analytics::reset();
    auto sink = std::make_unique<engine::MemoryAnalyticsSink>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. It is
    // valid only while this sink stays installed.
    analytics = sink.get();
    engine::Analytics::setSink(std::move(sink));
    engine::Localization::service().loadFolder(
        std::filesystem::path(VELKORA_SOURCE_DIR) / "Content" / "Localization", "en");
    GameOverPanel::shouldDoubleReward = false;

    gameData.initializeContainer();
    gameData.tilesMoveSpeed = 0.0f;
    settings.initializeContainer();
    profile.initializeContainer();
    runtime.system<engine::InputState>();
    runtime.system<engine::UiSystem>();
    registerRaceHud(runtime);
    {
        engine::Runtime::BuildScope scope(runtime);
        race = runtime.createObject("RaceMaster")->addComponent<RaceMaster>();
        engine::SceneObject* carObject = runtime.createObject("PlayerCar");
        runtime.createObject("Body", &carObject->transform());
        car = carObject->addComponent<TestCar>();
        car->carData.maxhitpoints = 100;
        hud = runtime.instantiate(kRaceHudTemplate);
        layout = hud->getComponent<RaceHudLayout>();
        master = layout->master;
        linkRaceHud(*hud, *race, nullptr);
    }
}

HudFixture::~HudFixture() {
    // The containers are declared after the runtime and so are destroyed before it. Shutting down
    // here ends the components while the containers and the localization tables still exist.
    runtime.shutdown();
    engine::Localization::service().clear();
    engine::Analytics::reset();
    AnalyticsHelper::eventused.clear();
    AdManager::resetRunState();
    GameOverPanel::shouldDoubleReward = false;
}

void HudFixture::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
        runtime.frame(dt);
    }
}

// The key is down for one frame and up for the next, so a tap also moves time on by 0.04 s.
void HudFixture::tap(engine::Key key) {
    auto& input = runtime.system<engine::InputState>();
    input.feedKey(key, true);
    frames(1);
    input.feedKey(key, false);
    frames(1);
}

engine::SceneObject* HudFixture::object(const std::string& path) const {
    return runtime.findByPath(std::string(kRaceHudTemplate) + "/" + path);
}

engine::Text* HudFixture::text(const std::string& path) const {
    engine::SceneObject* o = object(path);
    return o ? o->getComponent<engine::Text>() : nullptr;
}

std::string HudFixture::shown(const std::string& path) const {
    engine::SceneObject* o = object(path);
    engine::Text* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t && o->activeInHierarchy() ? t->text() : std::string();
}

// The cast drops the fraction: raw 30.5 gives 67.1 and shows 67. The product must fit a uint16_t,
// so raw has to be non-negative and below about 29788.
void HudFixture::setRawSpeed(float raw) {
    gameData.tilesMoveSpeed = raw;
    car->carDashboard.actualRealSpeed = static_cast<uint16_t>(raw * 2.2f);
}

} // namespace velkora::test
