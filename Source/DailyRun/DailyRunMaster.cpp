/*
 * Carries a daily run from the menu choice to the recorded score. Choosing sets the day's game
 * type and world; preparing the race scene sets them again, seeds the random source and creates a
 * DailyRace holding the date and road. That object reseeds when it awakes, then watches RaceMaster
 * until the race ends and records the total. The panel works apart from this, reading the clock
 * and the kept best itself.
 */
#include "Source/DailyRun/DailyRunMaster.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Localization/Localization.h"
#include "Engine/UI/Text.h"
#include "Source/Game/Race/RaceMaster.h"

namespace velkora {

namespace {

void setDayRoad(const daily_run::DailyRoad& road) {
    if (GameDataContainer* game = GameDataContainer::instance) {
        game->setGameType(road.gameType);
        game->worldType = road.world;
    }
}

void writeIfChanged(engine::Text* text, const std::string& shown) {
    if (text && text->text() != shown) {
        text->setText(shown);
    }
}

} // namespace

void DailyRunMaster::awake() {
    singleton();
    // The object outlives scene changes, so the choice made earlier is still known when the race
    // scene is prepared.
    runtime().dontDestroyOnLoad(&sceneObject());
}

void DailyRunMaster::choose() {
    chosen_ = true;
    const engine::LocalDateTime today = engine::Clock::now();
    setDayRoad(daily_run::roadOf(today));
    engine::Log::info("Daily run " + std::to_string(daily_run::dayNumber(today)) + " chosen");
}

void DailyRunMaster::prepareRaceScene(engine::Runtime& runtime) {
    DailyRunMaster* master = instance.get();
    if (!master || !master->chosen()) {
        return;
    }
    // The clock is read again, so if midnight passed since choose, the new day's road replaces the
    // one set there.
    const engine::LocalDateTime today = engine::Clock::now();
    const daily_run::DailyRoad road = daily_run::roadOf(today);
    engine::Random::seed(road.buildSeed);
    setDayRoad(road);
    auto* race = runtime.createObject("DailyRace")->addComponent<DailyRace>();
    // Fixed here so that a race running past midnight still counts for this day. awake reads the
    // road, so it must be set before that runs.
    race->day = today;
    race->road = road;
}

void DailyRunMaster::leaveDailyRun() {
    if (DailyRunMaster* master = instance.get()) {
        master->leave();
    }
}

void DailyRace::awake() {
    engine::Random::seed(road.startSeed);
}

void DailyRace::update() {
    const RaceMaster* race = RaceMaster::instance.get();
    if (!race || kept_) {
        return;
    }
    // The game is also off before the start, so only a change from on to off counts as the end.
    if (race->IsGameOn()) {
        raceWasOn_ = true;
    } else if (raceWasOn_) {
        // The race is over: its total is final, as the game-over panel pays it out.
        kept_ = true;
        daily_run::recordScore(day, race->TotalScore());
    }
}

void DailyRunPanel::update() {
    // Refreshing repeatedly lets the panel follow a change of date while it is shown.
    if (--countdown_ > 0) {
        return;
    }
    countdown_ = kRefreshFrames;
    const engine::LocalDateTime today = engine::Clock::now();
    const daily_run::DailyRoad road = daily_run::roadOf(today);
    writeIfChanged(roadText,
                   engine::Localization::get(road.gameType == GAME_TYPE::TWO_WAYS ? "MAINMENU/TWO_WAYS"
                                                                                  : "MAINMENU/ONE_WAY") +
                       ", " +
                       engine::Localization::get(road.world == WORLD_TYPE::WORLD_B ? "MAINMENU/WORLD_B"
                                                                                   : "MAINMENU/WORLD_A"));
    const std::optional<int> best = daily_run::bestOn(today);
    writeIfChanged(bestText, best ? std::to_string(*best) : "-");
}

} // namespace velkora
