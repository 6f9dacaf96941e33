/*
 * Checks an event type that calls its listeners in a raise, and the registry where declared events
 * can be looked up by name. Listeners are pairs of object and method, and some change the list
 * while a raise is running. The events are globals, so the fixture empties the list after each
 * test.
 */
#include "Engine/Core/Log.h"
#include "Engine/Core/StaticEvent.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

StaticEvent<int> gEvent{"TestDeclarer", "onTestEvent", "onTest", "No listeners found for event 'onTestEvent'"};
// With a null warning, raising it without listeners logs nothing, and the registry reports the
// warning as an empty string.
StaticEvent<> gSilent{"TestDeclarer", "onSilent", "onTest", nullptr};

struct Listener {
    std::vector<int> got;
    Listener* other = nullptr;
    void handle(int v) { got.push_back(v); }
    void removeOther(int v) {
        got.push_back(v);
        gEvent.remove(other, &Listener::handle);
    }
    // Adds handle, not itself, so each raise leaves one more handle entry for the following
    // raises.
    void addSelfAgain(int v) {
        got.push_back(v);
        gEvent.add(this, &Listener::handle);
    }
};

class StaticEventTest : public ::testing::Test {
protected:
    // The listeners are locals of the tests, so entries left behind would point at dead objects.
    void TearDown() override { gEvent.clear(); }
};

TEST_F(StaticEventTest, RaiseWithoutListenersLogsTheWarningOrNothing) {
    LogCapture log;
    gEvent.raise(1);
    gSilent.raise();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, "No listeners found for event 'onTestEvent'");
}

TEST_F(StaticEventTest, DoubleAddIsCalledTwiceAndRemoveTakesOneEntry) {
    Listener a;
    gEvent.add(&a, &Listener::handle);
    gEvent.add(&a, &Listener::handle);
    gEvent.raise(5);
    EXPECT_EQ(a.got, (std::vector<int>{5, 5}));
    gEvent.remove(&a, &Listener::handle);
    gEvent.raise(6);
    EXPECT_EQ(a.got, (std::vector<int>{5, 5, 6}));
    gEvent.remove(&a, &Listener::handle);
    gEvent.remove(&a, &Listener::handle); // removing an absent listener is harmless
    EXPECT_EQ(gEvent.listenerCount(), 0u);
}

TEST_F(StaticEventTest, RemovalMatchesTargetAndMethod) {
    Listener a, b;
    gEvent.add(&a, &Listener::handle);
    gEvent.add(&b, &Listener::handle);
    gEvent.remove(&a, &Listener::removeOther); // other method: no match
    gEvent.remove(&b, &Listener::handle);
    gEvent.raise(1);
    EXPECT_EQ(a.got.size(), 1u);
    EXPECT_TRUE(b.got.empty());
}

TEST_F(StaticEventTest, ARaiseKeepsTheListThatItStartedWith) {
    Listener remover, victim, adder;
    remover.other = &victim;
    gEvent.add(&remover, &Listener::removeOther);
    gEvent.add(&victim, &Listener::handle);
    gEvent.add(&adder, &Listener::addSelfAgain);
    gEvent.raise(1);
    EXPECT_EQ(victim.got, (std::vector<int>{1})) << "removed during the raise, still called by it";
    EXPECT_EQ(adder.got, (std::vector<int>{1})) << "added during the raise, not called by it";
    // The adder gets 2 twice, once from addSelfAgain and once from the handle entry added in the
    // first raise. The remover again removes the victim, which is already absent, with no effect.
    gEvent.raise(2);
    EXPECT_EQ(victim.got, (std::vector<int>{1}));
    EXPECT_EQ(adder.got, (std::vector<int>{1, 2, 2}));
}

TEST_F(StaticEventTest, RegistryListsDeclaredEvents) {
    const EventInfo* info = EventRegistry::find("TestDeclarer", "onTestEvent");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->delegateType, "onTest");
    EXPECT_EQ(EventRegistry::find("TestDeclarer", "onSilent")->warning, "");
}

} // namespace
