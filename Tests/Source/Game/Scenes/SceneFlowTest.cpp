// The scene flow on the headless engine with the real content: the start scene's hand-over,
// the garage's menus, the race's way back, the back key and the adverts around the loads.
#include "App/CommandLine.h"
#include "App/GameRunner.h"
#include "Content/ContentRegistry.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Content/Scenes/Scenes.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/InputState.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Analytics/AnalyticsSink.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UiSystem.h"
#include "Source/Ads/AdManager.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/Game/Scenes/LoadingManager.h"
#include "Source/Game/Scenes/ScenesMaster.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/UI/Behaviours/PanelTweenAnimation.h"
#include "Source/UI/Menu/BackButtonHandle.h"
#include "Source/UI/Menu/UiMaster.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace velkora {
namespace {

// Holds one runtime at a time together with the analytics sink that records its events. A test may
// call open() more than once, and TearDown() closes whatever is still running.
class SceneFlowTest : public ::testing::Test {
protected:
    // A fresh runtime (the one before it shut down) with the game's systems and content.
    void open(const char* ads = "off") {
        // Must come first: it puts back the sink saved by the open() before, which the setSink()
        // call below would otherwise overwrite in previousSink.
        close();
        rt = std::make_unique<engine::Runtime>();
        // These values are static and outlive a runtime. Without the resets, a test would begin
        // with whatever the one before it left behind.
        UiMaster::showTouchSplash = true;
        LoadingManager::resetRunState();
        AdManager::resetRunState();
        PanelTweenAnimation::resetRunState();
        AnalyticsHelper::eventused.clear();
        auto sink = std::make_unique<engine::MemoryAnalyticsSink>();
        // A plain pointer for reading the events. Ownership passes to Analytics on the next line,
        // and close() swaps this sink out and drops it, so the pointer must not be used after
        // that.
        events = sink.get();
        previousSink = engine::Analytics::setSink(std::move(sink));
        app::RunOptions options;
        options.headless = true;
        options.ads = ads;
        app::installEngineSystems(*rt, options);
        registerContent(*rt);
    }
    void close() {
        if (rt) {
            // Shutdown comes before the sink is swapped back, so events sent while the runtime
            // ends still reach this run's sink. With no runtime open the function does nothing,
            // which makes repeated calls harmless.
            rt->shutdown();
            rt.reset();
            engine::Analytics::setSink(std::move(previousSink));
        }
    }
    void TearDown() override { close(); }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames, even if the float product
        // falls just under 6.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            rt->frame(1.0f / 60.0f);
        }
    }
    // Runs until the scene is active (at most `limit` seconds); false if it never came.
    bool runUntilScene(const std::string& scene, float limit = 5.0f) {
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            // The name alone isn't enough here, because time stays frozen during a load; a time
            // scale of 1 shows that the load is over. Once the limit is reached, the name alone
            // decides the result below.
            if (rt->activeSceneName() == scene && engine::Time::timeScale() == 1.0f) {
                return true;
            }
            rt->frame(1.0f / 60.0f);
        }
        return rt->activeSceneName() == scene;
    }
    // Looks the layout up on each call, because a scene load replaces it. A reference taken before
    // a load must not be used after it.
    MenuScreensLayout& menus() {
        auto* layout = rt->findComponent<MenuScreensLayout>();
        EXPECT_NE(layout, nullptr);
        return *layout;
    }
    // Presses a button by its full path, which keeps buttons in different windows apart. A failed
    // ASSERT in here ends only this helper, not the test that called it.
    void click(const char* path) {
        engine::SceneObject* o = rt->findByPath(path);
        ASSERT_NE(o, nullptr) << path;
        auto* button = o->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->click()) << path;
    }
    int count(const std::string& name) const {
        const auto names = events->names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    test::ScopedServices services;
    std::unique_ptr<engine::Runtime> rt;
    engine::MemoryAnalyticsSink* events = nullptr;
    std::unique_ptr<engine::AnalyticsSink> previousSink;
};

TEST_F(SceneFlowTest, StartSceneWaitsTheFirstDelayThenLoadsTheGarageFrozenBehindTheBar) {
    open();
    ASSERT_TRUE(rt->loadScene("start"));
    run(0.5f);
    EXPECT_EQ(rt->activeSceneName(), "start");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the first load waits 0.55 s before it starts";
    // 0.6 s have passed in total, just beyond the 0.55 s delay, so the load has begun.
    run(0.1f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the old scene is frozen while the new one loads";
    auto* manager = rt->findComponent<LoadingManager>();
    ASSERT_NE(manager, nullptr);
    // The time scale is 0 through this half second, so progress above 0 shows that the bar doesn't
    // run on scaled time.
    run(0.5f);
    EXPECT_GT(manager->displayedProgress(), 0);
    EXPECT_LT(manager->displayedProgress(), 100);
    ASSERT_TRUE(runUntilScene("garage"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The start scene counts as the first load and the garage as the second.
    EXPECT_EQ(rt->sceneLoadCount(), 2);
    EXPECT_TRUE(AdManager::Instance()) << "the ad facade survives the load";
    EXPECT_EQ(events->names().at(0), "trackReso:1280x720");
    EXPECT_EQ(count("menuprogression:initloaded"), 1);
}

TEST_F(SceneFlowTest, SplashShowsOnTheFirstGarageVisitOnly) {
    open();
    // The start scene is skipped here, so the objects that live on across scenes are created
    // directly. The other tests that begin in the garage or the race do the same.
    createPersistentObjects(*rt);
    ASSERT_TRUE(rt->loadScene("garage"));
    run(0.1f);
    EXPECT_TRUE(menus().splash->activeSelf());
    EXPECT_FALSE(menus().garageLayer->sceneObject().activeSelf());
    // Loads the garage a second time within the same run. UiMaster::showTouchSplash is static, so
    // its value carries over from the first visit.
    ASSERT_TRUE(rt->loadScene("garage"));
    run(0.1f);
    EXPECT_FALSE(menus().splash->activeSelf());
    EXPECT_TRUE(menus().garageLayer->sceneObject().activeSelf());
}

TEST_F(SceneFlowTest, TwoQuickPlaysStartOneLoadOfTheChosenRace) {
    open();
    createPersistentObjects(*rt);
    ASSERT_TRUE(rt->loadScene("garage"));
    run(0.1f);
    click("Menu/Splash");
    run(0.3f);
    click("Menu/Garage/GarageScreen/Play");
    run(0.3f);
    click("Menu/GameType/Window/TwoWays");
    run(0.3f);
    // Taken just before the location is chosen, so the comparison below covers only the loads that
    // the two clicks cause.
    const int loads = rt->sceneLoadCount();
    click("Menu/Location/Window/WorldB");
    // One frame lets the first click take effect while the old scene is still there to receive the
    // second.
    rt->frame(1.0f / 60.0f);
    click("Menu/Location/Window/WorldB"); // the old scene still takes the click
    ASSERT_TRUE(runUntilScene("race"));
    // Gives a second load, had one been queued, the time to show up in the count.
    run(3.0f);
    EXPECT_EQ(rt->sceneLoadCount(), loads + 1);
    EXPECT_EQ(GameDataContainer::instance->gameType, GAME_TYPE::TWO_WAYS);
    EXPECT_EQ(GameDataContainer::instance->worldType, WORLD_TYPE::WORLD_B);
    // Both clicks report the chosen location, while the progress event on the next line is sent
    // once.
    EXPECT_EQ(count("chooselocation:desertworld"), 2);
    EXPECT_EQ(count("menuprogression:locationchosen"), 1);
    EXPECT_EQ(count("choosegametype:twoway"), 1);
}

// The back key of the menu screens, one press per row, starting from the shown screens.
TEST_F(SceneFlowTest, BackKeyLadder) {
    open();
    createPersistentObjects(*rt);
    UiMaster::showTouchSplash = false;
    ASSERT_TRUE(rt->loadScene("garage"));
    run(0.1f);
    MenuScreensLayout& m = menus();
    // Tells which of the three panels are active, in the order game type, location, quit.
    struct Shown {
        bool mode, location, quit;
    };
    const struct {
        const char* name;
        Shown before, after;
    } cases[] = {
        {"location open: back to the game type", {false, true, false}, {true, false, false}},
        {"game type open: both closed", {true, false, false}, {false, false, false}},
        {"nothing open: the quit panel", {false, false, false}, {false, false, true}},
        {"quit panel open: it closes", {false, false, true}, {false, false, false}},
    };
    if (engine::SceneObject* daily = rt->findObject("DailyReward")) {
        daily->setActive(false); // the first launch's daily reward, which the back key would close first
    }
    // Each row sets all three panels itself, so it doesn't rely on the state that the row before
    // left behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.gameTypePanel->setActive(c.before.mode);
        m.locationPanel->setActive(c.before.location);
        m.quitPanel->setActive(c.before.quit);
        // Lets the panels just switched by hand settle before the key goes down. The key is then
        // held for 6 frames.
        run(0.5f);
        rt->system<engine::InputState>().feedKey(engine::Key::Escape, true);
        run(0.1f);
        rt->system<engine::InputState>().feedKey(engine::Key::Escape, false);
        run(0.6f); // the key acts on release; the quit panel fades out
        EXPECT_EQ(m.gameTypePanel->activeSelf(), c.after.mode);
        EXPECT_EQ(m.locationPanel->activeSelf(), c.after.location);
        EXPECT_EQ(m.quitPanel->activeSelf(), c.after.quit);
    }
}

TEST_F(SceneFlowTest, QuitRequestsTheInterstitialAndQuitsOnceEvenWhilePaused) {
    open("finish");
    createPersistentObjects(*rt);
    UiMaster::showTouchSplash = false;
    ASSERT_TRUE(rt->loadScene("garage"));
    run(130.0f); // past the interstitial cooldown of the launch's advert
    // Scaled time stands still from here on, so the wait before quitting has to run on unscaled
    // time or it would never end.
    engine::Time::setTimeScale(0.0f);
    ScenesMaster* scenes = ScenesMaster::instance.get();
    ASSERT_NE(scenes, nullptr);
    scenes->quitGame();
    scenes->quitGame();
    EXPECT_TRUE(AdManager::Instance()->tryingToShowIntersitital);
    // The two waits bracket the delay: no quit after 0.2 s, a quit by 0.4 s, although quitGame()
    // was called twice.
    run(0.2f);
    EXPECT_FALSE(rt->quitRequested());
    run(0.2f);
    EXPECT_TRUE(rt->quitRequested());
}

TEST_F(SceneFlowTest, LoadFailuresLeaveTheManagerReadyForTheNextLoad) {
    open();
    createPersistentObjects(*rt);
    ASSERT_TRUE(rt->loadScene("race"));
    run(0.1f);
    ScenesMaster* scenes = ScenesMaster::instance.get();
    ASSERT_NE(scenes, nullptr);
    scenes->loadStoredScene(); // nothing stored: logged, nothing happens
    run(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // Empties both the stored scene and the loading manager's target, then starts the load
    // directly, so the manager runs with nothing to load.
    scenes->saveStoredScene("");
    LoadingManager::SetSceneToLoad("");
    scenes->loadingManager->DoLoad();
    run(1.0f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "no level to load: the game stays frozen";
    // The flag is cleared although nothing was loaded. The retry below starts from here, with time
    // still frozen, and must reach the garage all the same.
    EXPECT_FALSE(scenes->loadingManager->alreadyLoading);
    scenes->saveStoredScene("garage");
    scenes->loadStoredScene();
    EXPECT_TRUE(runUntilScene("garage"));
}

// After-advert loads go on whatever the video's outcome, and without an advert network.
TEST_F(SceneFlowTest, AfterAdvertLoadsGoOnForEveryAnswer) {
    // The first three are outcomes of a video, and "off" runs without an advert network. Each
    // round gets a new runtime, since open() closes the last one.
    for (const char* answer : {"finish", "skip", "fail", "off"}) {
        SCOPED_TRACE(answer);
        open(answer);
        createPersistentObjects(*rt);
        ASSERT_TRUE(rt->loadScene("race"));
        run(0.1f);
        ScenesMaster::instance->loadGarageSceneAfterAds();
        // Allows 10 s instead of the usual 5, because the advert comes before the load.
        EXPECT_TRUE(runUntilScene("garage", 10.0f));
    }
}

// A wrecked player who asks for the video continues only when it was watched to the end;
// otherwise the offer runs out.
TEST_F(SceneFlowTest, ContinueByVideoReachesTheTestAdvertNetwork) {
    const struct {
        const char* answer;
        bool continued;
    } cases[] = {{"finish", true}, {"skip", false}, {"fail", false}, {"off", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        open(c.answer);
        createPersistentObjects(*rt);
        ASSERT_TRUE(rt->loadScene("race"));
        run(0.5f);
        auto* offer = rt->findComponent<AccidentPreventer>();
        ASSERT_NE(offer, nullptr);
        // Keeps three states apart: no answer yet, continue, and offer run out. A plain bool
        // couldn't show that the callback hasn't been called.
        std::optional<bool> result;
        offer->Popup([&result](bool r) { result = r; }, 0.0f);
        run(0.1f);
        offer->WatchYes();
        run(6.0f);
        if (c.continued) {
            EXPECT_EQ(result, std::optional<bool>(true));
        } else {
            EXPECT_FALSE(result.has_value()) << "the offer stays open until its time runs out";
            // Brings the wait to 18 s after WatchYes(). The offer was still open at 6 s and must
            // have answered false by now.
            run(12.0f);
            EXPECT_EQ(result, std::optional<bool>(false));
        }
    }
}

// Every screen between launch and the race can be used with the keyboard alone: Enter on the
// splash, Tab to a control, Enter to press it; Esc opens the quit question.
TEST_F(SceneFlowTest, TheMenusAreWalkedWithTheKeyboardAlone) {
    open();
    createPersistentObjects(*rt);
    ASSERT_TRUE(rt->loadScene("garage"));
    run(0.5f);
    auto& input = rt->system<engine::InputState>();
    // One key stroke: down for 3 frames, then up for 36. The key has to be released before the
    // next press, or repeated Tabs would look like a single held key.
    auto press = [&](engine::Key key) {
        input.feedKey(key, true);
        run(0.05f);
        input.feedKey(key, false);
        run(0.6f); // past any panel animation
    };
    // Gives an empty string when nothing is selected, so choose() can compare names without a null
    // check.
    auto selected = [&] {
        engine::SceneObject* o = rt->system<engine::UiSystem>().selectedObject();
        return o ? o->name() : std::string();
    };
    // Tab until the named control is selected (at most a screenful of stops), then Enter.
    auto choose = [&](const std::string& name) {
        // The limit of 30 ends the search when the control can't be reached, and the ASSERT then
        // reports what was selected instead. That ASSERT leaves only the lambda, which is why
        // calls are wrapped in ASSERT_NO_FATAL_FAILURE to stop the test.
        for (int i = 0; i < 30 && selected() != name; ++i) {
            press(engine::Key::Tab);
        }
        ASSERT_EQ(selected(), name);
        press(engine::Key::Enter);
    };
    ASSERT_TRUE(menus().splash->activeSelf());
    press(engine::Key::Enter);
    EXPECT_FALSE(menus().splash->activeSelf()) << "Enter presses the splash's lone control";
    EXPECT_TRUE(menus().garageLayer->sceneObject().activeSelf());

    // A first launch is offered the daily reward over the garage.
    ASSERT_NO_FATAL_FAILURE(choose("Claim"));
    ASSERT_NO_FATAL_FAILURE(choose("Ok"));
    // With the daily reward closed, Escape opens the quit question, and No leads back to the
    // garage, where Play can be reached again.
    press(engine::Key::Escape);
    choose("No");
    ASSERT_NO_FATAL_FAILURE(choose("Play"));
    ASSERT_NO_FATAL_FAILURE(choose("TwoWays"));
    ASSERT_NO_FATAL_FAILURE(choose("WorldB"));
    ASSERT_TRUE(runUntilScene("race", 10.0f));
    EXPECT_EQ(GameDataContainer::instance->gameType, GAME_TYPE::TWO_WAYS);
    EXPECT_EQ(GameDataContainer::instance->worldType, WORLD_TYPE::WORLD_B);
}

} // namespace
} // namespace velkora
