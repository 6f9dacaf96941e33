#pragma once

#include "Engine/Core/Clock.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Source/DailyRun/DailyRun.h"
#include "Source/Utilities/ISingleton.h"

namespace engine {
class Runtime;
class Text;
} // namespace engine

namespace velkora {

// Whether the races are the daily run: chosen in the menus or with --daily, it holds through
// restarts until the garage opens again. It lives for the whole run (a persistent object).
class DailyRunMaster : public engine::Component, public ISingleton {
public:
    static inline engine::WeakRef<DailyRunMaster> instance;

    void singleton() override { registerInstance(instance, this); }

    bool chosen() const { return chosen_; }
    // From now on the races are the daily run: the day's game type and location are set at once.
    void choose();
    // Back in the garage: races are the player's own choice again.
    void leave() { chosen_ = false; }

    // First thing in the race scene's build: with the daily run chosen, seeds the random source
    // with the day's build seed, sets the day's game type and location, and adds the day's
    // DailyRace first in the scene (it seeds again as the race starts and keeps its best score).
    static void prepareRaceScene(engine::Runtime& runtime);
    // The garage scene's build: the daily run is left.
    static void leaveDailyRun();

protected:
    void awake() override;

private:
    bool chosen_ = false;
};

// The daily run's part of a race scene, built first in it.
class DailyRace : public engine::Component {
public:
    engine::LocalDateTime day;
    daily_run::DailyRoad road;

    bool scoreKept() const { return kept_; }

protected:
    // The first component to wake in the scene: the race starts from the day's seed whatever ran
    // between the build and now.
    void awake() override;
    void update() override;

private:
    bool raceWasOn_ = false;
    bool kept_ = false;
};

// Beside the daily run's menu choice: the day's road (game type and location) and its best score.
class DailyRunPanel : public engine::Component {
public:
    engine::Text* roadText = nullptr;
    engine::Text* bestText = nullptr;

    // Frames between refreshes (the texts change at most once a day or after a race).
    static constexpr int kRefreshFrames = 10;

protected:
    void update() override;

private:
    int countdown_ = 0;
};

} // namespace velkora
