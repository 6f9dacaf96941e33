#pragma once

#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/Keys.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Tests/Support/RaceFixture.h"
#include "Tests/Support/TempDir.h"

#include <string>

namespace engine {
class MemoryAnalyticsSink;
class Text;
} // namespace engine

namespace velkora::test {

// A race with the HUD layout: services on a temporary folder, the English and German tables,
// the data containers the HUD reads, a race master, a test car and one copy of the "RaceHud"
// template linked to the race master. No frame has run when the constructor returns.
class HudFixture {
public:
    HudFixture();
    ~HudFixture();
    HudFixture(const HudFixture&) = delete;
    HudFixture& operator=(const HudFixture&) = delete;

    void frames(int n, float dt = 0.02f);
    void seconds(float s, float dt = 0.02f) { frames(static_cast<int>(s / dt + 0.5f), dt); }
    // Presses and releases a key over two frames (the release is seen in the second).
    void tap(engine::Key key);
    // The text of the HUD object at `path` below the HUD root ("Dashboard/Speed").
    engine::Text* text(const std::string& path) const;
    engine::SceneObject* object(const std::string& path) const;
    // What the HUD object at `path` shows ("" when hidden or without a text).
    std::string shown(const std::string& path) const;
    // Sets the shown speed through the road speed (raw = shown / 2.2) and the dashboard.
    void setRawSpeed(float raw);

    ScopedServices services;
    engine::MemoryAnalyticsSink* analytics = nullptr; // owned by the analytics facade
    engine::Runtime runtime;
    GameDataContainer gameData;
    SettingsDataContainer settings;
    ProfileDataContainer profile;
    RaceMaster* race = nullptr;
    TestCar* car = nullptr;
    engine::SceneObject* hud = nullptr;
    RaceHudLayout* layout = nullptr;
    UiRaceMaster* master = nullptr;
};

} // namespace velkora::test
