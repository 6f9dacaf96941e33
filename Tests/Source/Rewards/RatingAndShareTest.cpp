// The rating prompt's play-time counter and its panel across scenes and launches, and the share
// button.
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Services.h"
#include "Engine/Services/Share/ShareService.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/Rewards/AskForRatingModule.h"
#include "Source/Rewards/ShareGame.h"
#include "Source/Rewards/SharingFramework.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace velkora {
namespace {

using engine::Preferences;

// One launch: a persistent module with a five-minute minimum, and a scene with a rating panel.
class Launch {
public:
    Launch() {
        runtime.registerScene("menu", [](engine::Runtime& r) {
            engine::SceneObject* panel = r.createObject("Rating");
            panel->setActive(false);
            r.createObject("Refs")->addComponent<AskForRatingReferences>()->panel = panel;
        });
        {
            engine::Runtime::BuildScope scope(runtime);
            auto* m = runtime.createObject("AskForRating")->addComponent<AskForRatingModule>();
            m->MINIMUM_PLAYTIME_SEC = 300;
            module = m;
        }
        runtime.loadScene("menu");
    }
    ~Launch() { runtime.shutdown(); }

    void play(float seconds, float timeScale = 1.0f) {
        runtime.time().timeScale = timeScale;
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) {
            runtime.frame(0.1f);
        }
        runtime.time().timeScale = 1.0f;
    }
    bool panelShown() const {
        engine::SceneObject* panel = runtime.findObject("Rating");
        return panel != nullptr;
    }

    engine::Runtime runtime;
    AskForRatingModule* module = nullptr;
};

TEST(AskForRatingTest, OpensAfterTheMinimumPlayTimeOfAllLaunches) {
    test::ScopedServices services;
    Preferences::setInt(PreferenceKeys::ASK_FOR_RATING_SECONDS_ELAPSED, 250);
    {
        Launch launch;
        launch.play(30.0f, 0.0f); // paused: not counted
        launch.play(49.5f);
        EXPECT_EQ(launch.module->secondElapsed, 299);
        AskForRatingModule::OpenRatingPanelIfPossible();
        EXPECT_FALSE(launch.panelShown());
        launch.play(1.0f);
        EXPECT_TRUE(launch.module->ratingIsAvailable);
        AskForRatingModule::OpenRatingPanelIfPossible();
        EXPECT_TRUE(launch.panelShown());

        // The panel belongs to the scene: after a reload the new scene's panel opens.
        launch.runtime.loadScene("menu");
        launch.runtime.frame(0.1f);
        EXPECT_FALSE(launch.panelShown());
        AskForRatingModule::OpenRatingPanelIfPossible();
        EXPECT_TRUE(launch.panelShown());
    }
    EXPECT_EQ(Preferences::getInt(PreferenceKeys::ASK_FOR_RATING_SECONDS_ELAPSED, 0), 300) << "kept on quit";

    {
        Launch launch;
        EXPECT_TRUE(launch.module->ratingIsAvailable) << "reached in an earlier launch";
        launch.runtime.frame(0.1f);
        AskForRatingModule::NeverShowAgain();
        AskForRatingModule::OpenRatingPanelIfPossible();
        EXPECT_FALSE(launch.panelShown());
    }
    services.relaunch();
    EXPECT_TRUE(Preferences::hasKey("AskForRatingNeverShowAgain"));
    {
        Launch launch;
        launch.runtime.frame(0.1f);
        EXPECT_TRUE(AskForRatingModule::neverShowAgain);
        AskForRatingModule::OpenRatingPanelIfPossible();
        EXPECT_FALSE(launch.panelShown()) << "never again, also after a restart";
        AskForRatingModule::OpenPanel();
        EXPECT_TRUE(launch.panelShown()) << "opening it on purpose still works";
    }
    AskForRatingModule::neverShowAgain = false;
}

TEST(AskForRatingTest, StoreLinkGoesThroughTheOpener) {
    test::ScopedServices services;
    auto previous = engine::Browser::install(std::make_unique<engine::RecordingAddressOpener>());
    auto* opener = static_cast<engine::RecordingAddressOpener*>(engine::Browser::opener());
    AskForRatingModule::OpenUrl();
    ASSERT_EQ(opener->opened().size(), 1u);
    EXPECT_EQ(
        opener->opened()[0],
        "https://play.google.com/store/apps/details?id=game.velkora.rally&referrer=utm_source%3DratingPanel");
    for (const char* hostile : {"javascript:alert(1)", "file:///etc/passwd", "--new-window=evil"}) {
        Preferences::setString(PreferenceKeys::STORE_LINK, hostile);
        engine::LogCapture log;
        AskForRatingModule::OpenUrl();
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Address not opened")) << hostile;
    }
    EXPECT_EQ(opener->opened().size(), 1u);
    engine::Browser::reset();
}

TEST(ShareGameTest, SharesTheInvitationWithTheShareLink) {
    test::ScopedServices services;
    auto previous = engine::Share::install(std::make_unique<engine::RecordingShareService>());
    auto* shares = static_cast<engine::RecordingShareService*>(engine::Share::service());
    engine::Runtime r;
    auto* share = r.createObject("Share")->addComponent<ShareGame>();
    engine::LogCapture log;
    share->DoShare();
    ASSERT_EQ(shares->shared().size(), 1u);
    EXPECT_EQ(shares->shared()[0].subject, "Velkora");
    EXPECT_EQ(shares->shared()[0].text,
              "I am playing Velkora!\nDownload Now!\nhttps://velkora.game/download");
    EXPECT_TRUE(log.contains("Native shared called!"));

    ShareGame::ShareText();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Share is not implemented yet"));
    r.createObject("Native")->addComponent<NativeShareImpl>()->Handler()->Share("Velkora", "hi");
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "share is not implemented yet"));
    EXPECT_EQ(shares->shared().size(), 1u) << "the other entry points share nothing";
    engine::Share::install(std::move(previous));
}

} // namespace
} // namespace velkora
