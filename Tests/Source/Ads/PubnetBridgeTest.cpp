/*
 * Checks the calls that the ad bridge and its test panel make into Java, using a Java side that
 * records them instead of running them. The helper structs swap that recorder in, reset the bridge
 * singleton around each test and drive a runtime holding the panel. Calls go from a bridge method
 * or a panel button to the recorder, where they are compared as text lines. Results travel the
 * other way, as messages sent to a named object and delivered by a frame. Since the Java side and
 * the singleton are global, a test has to put both back when it ends.
 */
#include "Source/Ads/Pubnet/PubnetBridge.h"
#include "Source/Ads/Pubnet/PubnetEntry.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/Services/JavaBridge/Java.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/UiSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace velkora {
namespace {

using engine::JavaStatus;
using engine::RecordingJavaBridge;
using Kind = RecordingJavaBridge::CallKind;

// Recorded static calls read as this class name, a dot, the method and its arguments, so the
// expected lines below are put together in the same way.
const std::string kSdk = PubnetBridge::kBridgeClass;

// Puts a recording Java side in place for one test and gives a fresh bridge singleton.
struct RecordingJava {
    // The raw pointer is taken before ownership moves to engine::Java. The singleton is reset
    // after the install, so that its next access acquires its references from the recorder.
    RecordingJava() {
        auto bridge = std::make_unique<RecordingJavaBridge>();
        java = bridge.get();
        previous = engine::Java::install(std::move(bridge));
        PubnetBridge::resetInstance();
        engine::Log::setEchoToStderr(false);
    }
    // The singleton goes first, while the Java side that gave it its references is still
    // installed. After the second step `java` must not be used any more.
    ~RecordingJava() {
        PubnetBridge::resetInstance();
        engine::Java::install(std::move(previous));
        engine::Log::setEchoToStderr(true);
    }
    // Borrowed: engine::Java owns the recorder while it is installed.
    RecordingJavaBridge* java = nullptr;
    std::unique_ptr<engine::JavaBridge> previous;
};

TEST(PubnetBridgeTest, AcquiresTheSdkClassAndTheActivityOnceAndPassesTheActivityFirst) {
    RecordingJava j;
    PubnetBridge& bridge = PubnetBridge::Instance();
    PubnetBridge::Instance(); // a second access acquires nothing more
    const auto& calls = j.java->calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, Kind::FindClass);
    EXPECT_EQ(calls[0].className, kSdk);
    EXPECT_EQ(calls[1].kind, Kind::FindClass);
    EXPECT_EQ(calls[1].className, PubnetBridge::kPlayerClass);
    EXPECT_EQ(calls[2].kind, Kind::GetStaticObject);
    EXPECT_EQ(calls[2].member, "currentActivity");
    EXPECT_EQ(calls[3].kind, Kind::Release) << "the player class is let go after the read";
    EXPECT_EQ(calls[3].className, PubnetBridge::kPlayerClass);
    // Three references were acquired and the player class was released, which leaves the bridge
    // class and the activity.
    EXPECT_EQ(j.java->liveObjects(), 2u);

    // The recorder writes an object argument as "object#" and its id, so the expected text needs
    // the id of this run.
    const std::string activity = "object#" + std::to_string(bridge.mActivity.id);
    j.java->clearCalls();
    using Call = std::function<JavaStatus(PubnetBridge&)>;
    // The order of the rows matters: destroy drops the references that the calls before it pass
    // on, so it must stay last. setHandleName is the one row that takes no activity.
    const std::pair<Call, std::string> table[] = {
        {[](PubnetBridge& b) { return b.setHandleName("Main Camera"); }, "setHandleName(\"Main Camera\")"},
        {[](PubnetBridge& b) { return b.preloadInterstitialAd(); },
         "preloadInterstitialAd(" + activity + ")"},
        {[](PubnetBridge& b) { return b.showInterstitial("level3"); },
         "showInterstitial(" + activity + ", \"level3\")"},
        {[](PubnetBridge& b) { return b.showInterstitialAd(PubnetBridge::IAD_TYPE_GAMEPAUSE); },
         "showInterstitialAd(" + activity + ", \"gamepause\")"},
        {[](PubnetBridge& b) { return b.stopLoadingInterstitialAd(); },
         "stopLoadingInterstitialAd(" + activity + ")"},
        {[](PubnetBridge& b) { return b.preloadBannerAd(); }, "preloadBannerAd(" + activity + ")"},
        {[](PubnetBridge& b) { return b.showBannerAd(PubnetBridge::BAD_POS_BOTTOM_RIGHT); },
         "showBannerAd(" + activity + ", 8)"},
        {[](PubnetBridge& b) { return b.closeBannerAd(); }, "closeBannerAd(" + activity + ")"},
        {[](PubnetBridge& b) { return b.destroyBannerAd(); }, "destroyBannerAd(" + activity + ")"},
        {[](PubnetBridge& b) { return b.linkTo(PubnetBridge::LINK_TYPE_GAMESCORE); },
         "linkTo(" + activity + ", \"gamescore\")"},
        {[](PubnetBridge& b) { return b.destroy(); }, "destroy(" + activity + ")"},
    };
    std::vector<std::string> expected;
    for (const auto& [call, line] : table) {
        EXPECT_TRUE(call(bridge).ok()) << line;
        expected.push_back(kSdk + "." + line);
    }
    // Comparing whole lists also catches a call that is extra, doubled or out of order.
    EXPECT_EQ(j.java->staticCalls(), expected);
    EXPECT_EQ(j.java->liveObjects(), 0u) << "destroy drops both references";
    EXPECT_FALSE(bridge.mPubnetCls);

    j.java->clearCalls();
    PubnetBridge::Instance();
    EXPECT_EQ(j.java->calls().size(), 4u) << "the next access after destroy acquires them again";
}

TEST(PubnetBridgeTest, JavaExceptionsAndAMissingSdkReachTheCaller) {
    RecordingJava j;
    j.java->throwingMethod = "linkTo";
    j.java->thrownException = "java.lang.IllegalStateException: no store";
    EXPECT_EQ(PubnetBridge::Instance().linkTo(PubnetBridge::LINK_TYPE_MOREGAME).exception,
              "java.lang.IllegalStateException: no store");

    // The singleton already holds the class from the first half. Without a reset it would not look
    // the class up again, and the missing SDK would go unnoticed.
    PubnetBridge::resetInstance();
    j.java->knownClasses = {PubnetBridge::kPlayerClass}; // an edition without the SDK
    j.java->clearCalls();
    const JavaStatus status = PubnetBridge::Instance().showBannerAd(PubnetBridge::BAD_POS_TOP_LEFT);
    EXPECT_EQ(status.exception, "java.lang.ClassNotFoundException: " + kSdk);
    // The failed lookup is reported as the call's own status, and no static call is tried on a
    // class that isn't there.
    EXPECT_TRUE(j.java->staticCalls().empty());
}

TEST(PubnetBridgeTest, OnTheDesktopEveryCallIsNotAvailableLoggedOnce) {
    auto previous = engine::Java::install(std::make_unique<engine::UnavailableJavaBridge>());
    PubnetBridge::resetInstance();
    engine::LogCapture log;
    engine::Log::setEchoToStderr(false);
    // Three rounds of two calls give six refusals, each with its own status, yet the log must hold
    // a single line.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PubnetBridge::Instance().showInterstitialAd(PubnetBridge::IAD_TYPE_GAMESTART).exception,
                  "not available on this platform");
        EXPECT_EQ(PubnetBridge::Instance().destroy().exception, "not available on this platform");
    }
    engine::Log::setEchoToStderr(true);
    EXPECT_EQ(log.count("Java bridge: not available on this platform"), 1);
    // Same order as in RecordingJava: the singleton is dropped before the earlier Java side
    // returns.
    PubnetBridge::resetInstance();
    engine::Java::install(std::move(previous));
}

// A runtime with the ad panel in it. Make it after a RecordingJava, so that the entry finds the
// recorder on creation and is gone before the recorder is taken out.
struct PanelRun {
    PanelRun() {
        // The systems are in place before the entry is created, and one frame then runs so that it
        // has started when the test looks at it.
        runtime.system<engine::InputState>();
        runtime.system<engine::UiSystem>();
        runtime.addSystem<engine::JavaMessageSystem>();
        entry = PubnetEntry::create(runtime);
        runtime.frame(0.02f);
    }
    void key(engine::Key k) {
        // Press and release get a frame each, so the press is seen in one frame and the key is up
        // again before the next key comes.
        runtime.system<engine::InputState>().feedKey(k, true);
        runtime.frame(0.02f);
        runtime.system<engine::InputState>().feedKey(k, false);
        runtime.frame(0.02f);
    }
    bool click(const std::string& name) {
        // A missing object gives false, just like a button that refuses the click, so a misspelt
        // name fails an EXPECT_TRUE but would pass an EXPECT_FALSE.
        engine::SceneObject* o = runtime.findByPath("PubnetTestPanel/Panel/" + name);
        return o && o->getComponent<engine::Button>()->click();
    }
    engine::Runtime runtime;
    PubnetEntry* entry = nullptr;
};

TEST(PubnetEntryTest, ThePanelsButtonsCallTheSdkAndResultsComeBackToMainCamera) {
    RecordingJava j;
    PanelRun run;
    ASSERT_FALSE(j.java->staticCalls().empty());
    EXPECT_EQ(j.java->staticCalls().front(), kSdk + ".setHandleName(\"Main Camera\")");
    EXPECT_FALSE(run.entry->panelShown()) << "the panel waits for F10";
    EXPECT_FALSE(run.click("PreloadBanner")) << "hidden buttons take no clicks";
    run.key(engine::Key::F10);
    ASSERT_TRUE(run.entry->panelShown());

    // The interstitial point typed into the field.
    ASSERT_TRUE(run.click("Point"));
    // Five backspaces clear the text the field starts with, so the two keys that follow make up
    // the whole point, "l2".
    for (int i = 0; i < 5; ++i) {
        run.key(engine::Key::Backspace);
    }
    run.key(engine::Key::L);
    run.key(engine::Key::Digit2);
    run.key(engine::Key::Enter);
    EXPECT_EQ(run.entry->point, "l2");

    // Drops the setHandleName call made at the start, so the list holds what the buttons cause and
    // nothing earlier.
    j.java->clearCalls();
    const std::string activity = "object#" + std::to_string(PubnetBridge::Instance().mActivity.id);
    const std::pair<const char*, std::string> buttons[] = {
        {"NewInterstitialAd", "showInterstitial(" + activity + ", \"l2\")"},
        {"ShowGamestartAd", "showInterstitialAd(" + activity + ", \"gamestart\")"},
        {"ShowGamepauseAd", "showInterstitialAd(" + activity + ", \"gamepause\")"},
        {"ShowGameGift", "showInterstitialAd(" + activity + ", \"gamegift\")"},
        {"ShowGameexitAd", "showInterstitialAd(" + activity + ", \"gameexit\")"},
        {"PreloadInterstitial", "preloadInterstitialAd(" + activity + ")"},
        {"StopLoading", "stopLoadingInterstitialAd(" + activity + ")"},
        {"PreloadBanner", "preloadBannerAd(" + activity + ")"},
        {"ShowBannerAd", "showBannerAd(" + activity + ", 7)"},
        {"CloseBannerAd", "closeBannerAd(" + activity + ")"},
        {"DestroyBannerAd", "destroyBannerAd(" + activity + ")"},
        {"LinkToMoregame", "linkTo(" + activity + ", \"moregame\")"},
        {"LinkToGamescore", "linkTo(" + activity + ", \"gamescore\")"},
    };
    std::vector<std::string> expected;
    // The first row also proves that the typed point reaches the SDK call, since "l2" is its
    // second argument.
    for (const auto& [name, line] : buttons) {
        EXPECT_TRUE(run.click(name)) << name;
        expected.push_back(kSdk + "." + line);
    }
    EXPECT_EQ(j.java->staticCalls(), expected);

    // Video results, as the SDK sends them to the object it was given.
    const std::pair<const char*, const char*> results[] = {
        {"2", " Closed "},
        {"-1", " Completed But Skipped "},
        {" 1 ", " Completed And Not Skipped "},
        {"7", " Completed And Not Skipped "}, // other numbers leave it
        {"", " Completed And Not Skipped "},
        {"skipped", " Completed And Not Skipped "},
    };
    engine::LogCapture log;
    for (const auto& [sent, shown] : results) {
        j.java->send("Main Camera", "handleResult", sent);
        // A sent message waits for the frame, so the text is read after it.
        run.runtime.frame(0.02f);
        EXPECT_EQ(run.entry->resultStr, shown) << "'" << sent << "'";
    }
    // Each of the six messages is logged, including the ones that leave the text unchanged.
    int logged = 0;
    for (const auto& line : log.lines()) {
        logged += line.text.starts_with("video complete: ") ? 1 : 0;
    }
    EXPECT_EQ(logged, 6);
    EXPECT_EQ(log.count("video complete: 2"), 1);
    // Nothing in the scene goes by this name, so delivery ends in a warning.
    j.java->send("Somebody Else", "handleResult", "2");
    run.runtime.frame(0.02f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "has no receiver"));

    // Back or Home destroys the bridge and quits.
    j.java->clearCalls();
    run.key(engine::Key::Escape);
    // One destroy call and no other, with the same activity the buttons passed.
    EXPECT_EQ(j.java->staticCalls(), std::vector<std::string>{kSdk + ".destroy(" + activity + ")"});
    EXPECT_TRUE(run.runtime.quitRequested());
}

} // namespace
} // namespace velkora
