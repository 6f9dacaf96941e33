/*
 * Checks how an invitation leaves the game and where the game's links come from.
 * ClipboardShareService passes the text to a function it is given and tells the player through a
 * ScreenNotice, which needs frames to appear and go. Share::share goes to whichever service is
 * installed, so the recorder is swapped in and the previous service put back. The links read
 * Preferences and fall back to built-in defaults, so that test needs open services.
 */
#include "Engine/Services/Share/ShareService.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Notice/ScreenNotice.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/GameLinks.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(ShareTest, TheDesktopCopiesTheTextToTheClipboardWithANotice) {
    Log::setEchoToStderr(false);
    Runtime runtime;
    std::string clipboard;
    // The returned bool says whether the clipboard took the text: true leads to the notice, false
    // to a warning in the log.
    ClipboardShareService desktop([&](const std::string& text) {
        clipboard = text;
        return true;
    });
    desktop.share(runtime, "Velkora", "I am playing Velkora!\nDownload Now!\nhttps://velkora.game/download");
    // The subject is not copied; only the text is, with its line breaks intact.
    EXPECT_EQ(clipboard, "I am playing Velkora!\nDownload Now!\nhttps://velkora.game/download");
    runtime.frame(0.1f);
    ASSERT_TRUE(ScreenNotice::find(runtime));
    EXPECT_TRUE(ScreenNotice::find(runtime)->showing());
    EXPECT_EQ(ScreenNotice::find(runtime)->text(), ClipboardShareService::kCopiedNotice);
    // Forty frames of 0.1 s make about 4 s, enough for the notice to go.
    for (int i = 0; i < 40; ++i) {
        runtime.frame(0.1f);
    }
    EXPECT_FALSE(ScreenNotice::find(runtime)->showing());

    LogCapture log;
    ClipboardShareService windowless([](const std::string&) { return false; });
    windowless.share(runtime, "Velkora", "text");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "no clipboard"));

    auto recording = std::make_unique<RecordingShareService>();
    // Ownership moves into Share on the next line, so a plain pointer is kept for the checks. It
    // must not be used once the previous service is back.
    RecordingShareService* recorded = recording.get();
    auto previous = Share::install(std::move(recording));
    Share::share("Velkora", "invitation");
    ASSERT_EQ(recorded->shared().size(), 1u);
    EXPECT_EQ(recorded->shared()[0].subject, "Velkora");
    EXPECT_EQ(recorded->shared()[0].text, "invitation");
    Share::install(std::move(previous));
    Log::setEchoToStderr(true);
}

TEST(ShareTest, TheGamesLinksAreSettingsWithDefaults) {
    velkora::test::ScopedServices services;
    EXPECT_EQ(velkora::GameLinks::store(), velkora::GameLinks::STORE_DEFAULT);
    // The default link already has a query, so the referrer is joined with `&`. The link set below
    // has none and gets `?` instead.
    EXPECT_EQ(velkora::GameLinks::ratingStore(),
              std::string(velkora::GameLinks::STORE_DEFAULT) + "&referrer=utm_source%3DratingPanel");
    Preferences::setString("storelink", "https://store.example/velkora");
    Preferences::setString("twitterlink", "https://social.example/velkora");
    EXPECT_EQ(velkora::GameLinks::ratingStore(),
              "https://store.example/velkora?referrer=utm_source%3DratingPanel");
    EXPECT_EQ(velkora::GameLinks::twitter(), "https://social.example/velkora");
    // Links that weren't set keep their defaults beside those that were.
    EXPECT_EQ(velkora::GameLinks::facebook(), velkora::GameLinks::FACEBOOK_DEFAULT);
    EXPECT_EQ(velkora::GameLinks::share(), velkora::GameLinks::SHARE_DEFAULT);
}

} // namespace
} // namespace engine
