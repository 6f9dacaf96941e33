/*
 * Checks which analytics events reach the sink, and how often, when the helper's hooks, the
 * starter and the language tracker run. The fixture puts a recording sink into the static
 * Analytics service, and the tests read the recorded names and values back from it. One-time
 * events also pass through the static set eventused, which blocks a name already sent until the
 * set is cleared. Both are shared by the whole process, so the fixture resets them before and
 * after each test.
 */
#include "Source/Analytics/AnalyticsHelper.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/UI/Button.h"
#include "Source/Analytics/AnalyticsStarter.h"
#include "Source/Analytics/LanguageTrack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::Analytics;
using engine::LogCapture;
using engine::MemoryAnalyticsSink;
using engine::Runtime;
using velkora::AnalyticsHelper;

namespace {

// The sink is allocated by its member initializer, which runs before the constructor body hands it
// over in a unique_ptr. From then on the service owns it and the raw pointer only observes, so it
// must not be deleted here or read after the service lets go of it.
class AnalyticsHelperTest : public ::testing::Test {
protected:
    AnalyticsHelperTest() {
        AnalyticsHelper::eventused.clear();
        Analytics::reset();
        Analytics::setSink(std::unique_ptr<MemoryAnalyticsSink>(sink));
    }
    ~AnalyticsHelperTest() override {
        Analytics::reset();
        AnalyticsHelper::eventused.clear();
    }

    MemoryAnalyticsSink* sink = new MemoryAnalyticsSink;
};

} // namespace

TEST_F(AnalyticsHelperTest, OneTimeEventsAreSentOncePerLaunch) {
    LogCapture log;
    AnalyticsHelper::OneTimeEventTrack("menuprogression:gametypechosen");
    AnalyticsHelper::OneTimeEventTrack("menuprogression:gametypechosen");
    EXPECT_EQ(sink->count("menuprogression:gametypechosen"), 1);
    EXPECT_TRUE(log.contains("Onetime event <menuprogression:gametypechosen> logged."));
    EXPECT_TRUE(log.contains("Event <menuprogression:gametypechosen> already used."));

    // A new launch starts with an empty set.
    AnalyticsHelper::eventused.clear();
    AnalyticsHelper::OneTimeEventTrack("menuprogression:gametypechosen");
    EXPECT_EQ(sink->count("menuprogression:gametypechosen"), 2);

    AnalyticsHelper::SendDesignEvent("gameover:distancecash", 41.0f);
    AnalyticsHelper::SendDesignEvent("gameover:distancecash", 41.0f);
    EXPECT_EQ(sink->count("gameover:distancecash"), 2) << "plain events are sent every time";
    EXPECT_EQ(sink->events().back().value, 41.0);
}

TEST_F(AnalyticsHelperTest, EveryHookSendsItsEvent) {
    Runtime r;
    AnalyticsHelper* helper = r.createObject("analytics")->addComponent<AnalyticsHelper>();
    struct Case {
        std::function<void()> hook;
        std::string event;
        int countAfterTwoCalls;
    };
    const std::vector<Case> cases = {
        {[&] { helper->TrackAccidentContinueQuitByUser(); }, "accidentcontinueprogression:quit", 2},
        {[&] { helper->TrackRestartClick(); }, "gameplay:restart", 2},
        {[&] { helper->TrackMenuPlay(); }, "menuprogression:menuplayclicked", 1},
        {[&] { helper->TrackGaragePlay(); }, "menuprogression:garageplayclicked", 1},
        {[] { AnalyticsHelper::TrackGameLoad(); }, "menuprogression:initloaded", 1},
        {[] { AnalyticsHelper::TrackGametypeSelect(); }, "menuprogression:gametypechosen", 1},
        {[] { AnalyticsHelper::TrackLocationSelect(); }, "menuprogression:locationchosen", 1},
    };
    for (const Case& c : cases) {
        sink->clear();
        c.hook();
        c.hook();
        // Compares the whole list, so a stray extra event fails too: a count of 2 expects {event,
        // event}, a count of 1 shows that the second call was blocked. Every row has its own event
        // name, so eventused needs no clearing between rows.
        EXPECT_EQ(sink->names(), std::vector<std::string>(c.countAfterTwoCalls, c.event)) << c.event;
    }
}

TEST_F(AnalyticsHelperTest, StarterInitializesTheService) {
    Runtime r;
    EXPECT_FALSE(Analytics::isInitialized());
    r.createObject("start")->addComponent<velkora::AnalyticsStarter>();
    EXPECT_TRUE(Analytics::isInitialized());
}

TEST_F(AnalyticsHelperTest, LanguageClickReportsTheLanguageInForceAfterTheClick) {
    engine::LocalizationService& languages = engine::Localization::service();
    // Empties the shared language service on every way out of the test, including the early return
    // of ASSERT_TRUE.
    struct ClearAfter {
        engine::LocalizationService& s;
        ~ClearAfter() { s.clear(); }
    } clearAfter{languages};
    languages.clear();
    languages.addTable({"en", "English", {}});
    languages.addTable({"de", "Deutsch", {}});

    Runtime r;
    engine::Button* button = nullptr;
    {
        Runtime::BuildScope scope(r);
        engine::SceneObject* o = r.createObject("LanguageButton");
        button = o->addComponent<engine::Button>();
        o->addComponent<velkora::LanguageTrack>();
    }
    // The button's own action switches the language after the tracker heard the click.
    button->onClick.addListener([&] { languages.setLanguage("de"); });
    r.frame(0.02f);
    ASSERT_TRUE(button->click());
    r.frame(0.05f);
    EXPECT_TRUE(sink->events().empty()) << "0.1 s of game time must pass first";
    engine::Time::setTimeScale(0.0f);
    r.frame(0.5f);
    EXPECT_TRUE(sink->events().empty()) << "the delay runs on game time";
    engine::Time::setTimeScale(1.0f);
    // Only unfrozen time counts: 0.05 + 0 + 0.06 = 0.11 s, just past the 0.1 s delay.
    r.frame(0.06f);
    EXPECT_EQ(sink->names(), std::vector<std::string>{"languagetrack:de"});
}
