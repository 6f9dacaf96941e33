// The menus' rewards through the velkora binary, headless, over several launches on one data
// folder with the local clock set by --now: the daily streak, the free claim's ten minutes, the
// video and social claims, and the rating prompt after an unlock.
#include "Tests/Support/RunBinary.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velkora {
namespace {

constexpr const char* kDaily = "Menu/Rewards/DailyReward/Window/";
constexpr const char* kFree = "Menu/Rewards/FreeRewards/Window/";

struct Launch {
    int exitCode = -1;
    int cash = 0, diamonds = 0;
    std::vector<std::string> ui; // --list-ui lines
    std::string out, err;

    bool listed(const std::string& prefix) const {
        return std::any_of(ui.begin(), ui.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
};

class RewardsEndToEndTest : public ::testing::Test {
protected:
    // One launch of the garage scene at `now` running `script` for `seconds`.
    Launch launch(const std::string& now, const std::string& script, double seconds = 3.0,
                  const std::vector<std::string>& extra = {}, const char* dt = "0.25") {
        const auto file = dir.path() / "script.txt";
        std::ofstream(file) << script;
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "garage",
                                         "--data-dir",
                                         data,
                                         "--now",
                                         now,
                                         "--script",
                                         file.string(),
                                         "--quit-after",
                                         std::to_string(seconds),
                                         "--dt",
                                         dt,
                                         "--promo",
                                         "off",
                                         "--summary",
                                         "--list-ui"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto run = test::runVelkora(args);
        Launch l;
        l.exitCode = run.exitCode;
        l.out = run.out;
        l.err = run.err;
        std::istringstream lines(run.out);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.front() == '{') {
                const auto j = nlohmann::json::parse(line, nullptr, false);
                if (j.is_object()) {
                    l.cash = j["cash"].get<int>();
                    l.diamonds = j["diamonds"].get<int>();
                }
            } else if (line.find('\t') != std::string::npos) {
                l.ui.push_back(line);
            }
        }
        return l;
    }

    std::string prefsGet(const char* key) {
        std::string out = test::runVelkora({"prefs", "get", key, "--data-dir", data}).out;
        out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
        return out;
    }
    void prefsSet(const char* key, const char* kind, const std::string& value) {
        ASSERT_EQ(test::runVelkora({"prefs", "set", key, kind, value, "--data-dir", data}).exitCode, 0);
    }
    std::string log() {
        std::ifstream in(dir.path() / "data" / "velkora.log");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    int events(const std::string& name) {
        std::ifstream in(dir.path() / "data" / "analytics.jsonl");
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            const auto j = nlohmann::json::parse(line, nullptr, false);
            n += j.is_object() && j.value("event", "") == name;
        }
        return n;
    }

    test::TempDir dir;
    const std::string data = (dir.path() / "data").string();
};

TEST_F(RewardsEndToEndTest, DailyStreakRunsSevenDaysThenStartsOverAndSurvivesNoTricks) {
    const std::string claim = std::string("1.0 click Menu/Splash\n1.5 click ") + kDaily +
                              "Claim\n2.0 click Menu/Rewards/DailyReward/ClaimPopup/Window/Ok\n";
    // Day 1 to 7 and day 1 again, each at 10:00 of the next calendar day.
    const struct {
        int cash, diamonds;
        const char* reminderIn; // seconds to 20:00
    } days[] = {{200, 0, "122400"}, {300, 0, "36000"},  {0, 5, "36000"},  {800, 0, "36000"},
                {1200, 0, "36000"}, {2000, 0, "36000"}, {0, 10, "36000"}, {200, 0, "36000"}};
    int cash = 250, diamonds = 3;
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE("day " + std::to_string(d + 1));
        const Launch l = launch("2026-03-0" + std::to_string(d + 1) + "T10:00:00", claim);
        ASSERT_EQ(l.exitCode, 0) << l.err;
        EXPECT_EQ(l.err.find("took no click"), std::string::npos) << l.err;
        cash += days[d].cash;
        diamonds += days[d].diamonds;
        EXPECT_EQ(l.cash, cash);
        EXPECT_EQ(l.diamonds, diamonds);
        EXPECT_EQ(prefsGet("dailyrewardstreak"), d < 7 ? std::to_string(d + 1) : "1");
        // A first launch offers day 1 as a restarted streak: its reminder is for tomorrow's 20:00;
        // every later claim at 10:00 reminds at 20:00 the same day.
        EXPECT_NE(log().find(std::string("Notification 1 scheduled in ") + days[d].reminderIn + " s"),
                  std::string::npos);
    }
    EXPECT_NE(prefsGet("lastclaimtime"), "");
    EXPECT_NE(prefsGet("lastplayedtime"), "");

    // The same day again: no panel, nothing to claim.
    Launch l = launch("2026-03-08T18:00:00", claim);
    EXPECT_FALSE(l.listed("Menu/Rewards/DailyReward"));
    EXPECT_NE(log().find("Daily Reward Same Day, do nothing cannot claim"), std::string::npos);
    EXPECT_EQ(l.cash, cash);

    // A day missed: the streak starts over at day 1.
    l = launch("2026-03-10T09:00:00", claim);
    EXPECT_NE(log().find("Daily Reward Expired, force a reset."), std::string::npos);
    EXPECT_EQ(l.cash, cash += 200);
    EXPECT_EQ(prefsGet("dailyrewardstreak"), "1");

    // The clock set back a day: the streak is reset and the panel hidden.
    l = launch("2026-03-09T12:00:00", claim);
    EXPECT_NE(log().find("Daily Reward Error, force a reset."), std::string::npos);
    EXPECT_FALSE(l.listed("Menu/Rewards/DailyReward"));
    EXPECT_EQ(l.cash, cash);
    EXPECT_EQ(prefsGet("dailyrewardstreak"), "0");
}

TEST_F(RewardsEndToEndTest, FreeClaimIsRefusedAt599SecondsAndGrantedAt600AcrossRestarts) {
    const std::string open = std::string("1.0 click Menu/Splash\n1.2 click ") + kDaily +
                             "Close\n1.5 click Menu/Garage/RewardButtons/FreeRewards\n";
    // Claimed at 12:00:02 (two seconds into the launch).
    Launch l = launch("2026-03-10T12:00:00", open + "2.0 click " + kFree + "FreeClick\n");
    ASSERT_EQ(l.exitCode, 0) << l.err;
    EXPECT_EQ(l.cash, 250 + 200);
    EXPECT_EQ(l.diamonds, 3 + 1);
    EXPECT_NE(std::find(l.ui.begin(), l.ui.end(), "Menu/Rewards/RewardClaimed/Window/Ok\tinteractable\tOK"),
              l.ui.end());
    const std::string stamp = prefsGet("lastclicktime");

    // The click at 3.25 s: 599 s after the claim the button is still waiting.
    const std::string retry = open + "3.25 click " + std::string(kFree) + "FreeClick\n";
    l = launch("2026-03-10T12:09:58", retry, 3.5);
    EXPECT_EQ(l.cash, 450);
    EXPECT_NE(l.err.find("FreeClick"), std::string::npos) << "the script is told the button took no click";
    EXPECT_NE(std::find(l.ui.begin(), l.ui.end(), std::string(kFree) + "FreeClick\tdisabled\tFree gift"),
              l.ui.end());
    EXPECT_EQ(prefsGet("lastclicktime"), stamp);

    // One second later it is 600 s: granted.
    l = launch("2026-03-10T12:09:59", retry, 3.5);
    EXPECT_EQ(l.cash, 650);
    EXPECT_EQ(l.diamonds, 5);
    EXPECT_NE(prefsGet("lastclicktime"), stamp);
    EXPECT_EQ(events("freerewardtrack:claimfreeclick"), 2);
}

TEST_F(RewardsEndToEndTest, VideoClaimPaysOnlyAFinishedVideo) {
    // The start's interstitial plays first (3 s), then the video (3 s).
    const std::string script = std::string("1.0 click Menu/Splash\n1.2 click ") + kDaily +
                               "Close\n1.5 click Menu/Garage/RewardButtons/FreeRewards\n2.0 click " + kFree +
                               "Video\n";
    int cash = 250;
    for (const char* answer : {"skip", "fail", "finish"}) {
        SCOPED_TRACE(answer);
        const Launch l = launch("2026-03-10T12:00:00", script, 9.0, {"--ads", answer});
        ASSERT_EQ(l.exitCode, 0) << l.err;
        if (std::string(answer) == "finish") {
            cash += 350;
        }
        EXPECT_EQ(l.cash, cash);
        EXPECT_EQ(l.diamonds, 3);
    }
    EXPECT_EQ(events("freerewardtrack:claimvideo"), 3);
    EXPECT_EQ(events("freerewardtrack:claimvideosuccess"), 1);
}

TEST_F(RewardsEndToEndTest, EachSocialPagePaysOnceAndOpensThroughTheAddressOpener) {
    const std::string open = std::string("1.0 click Menu/Splash\n1.2 click ") + kDaily +
                             "Close\n1.5 click Menu/Garage/RewardButtons/FreeRewards\n";
    Launch l = launch("2026-03-10T12:00:00",
                      open + "2.0 click " + kFree +
                          "Facebook\n2.5 click Menu/Rewards/RewardClaimed/Window/Ok\n3.0 "
                          "click " +
                          kFree + "Twitter\n",
                      3.5);
    ASSERT_EQ(l.exitCode, 0) << l.err;
    EXPECT_EQ(l.cash, 250 + 1000);
    EXPECT_EQ(l.diamonds, 3 + 4);
    EXPECT_NE(log().find("Address to open: https://www.facebook.com/velkoragame"), std::string::npos);
    EXPECT_NE(log().find("Address to open: https://twitter.com/velkoragame"), std::string::npos);
    EXPECT_EQ(prefsGet("fbclaimed"), "1");
    EXPECT_EQ(prefsGet("twitterclaimed"), "1");

    // Claimed for good: the cards are gone on the next start and a click pays nothing; a hostile
    // link in the settings would have been refused, not run.
    prefsSet("facebooklink", "string", "javascript:alert(1)");
    l = launch("2026-03-11T12:00:00",
               open + "2.0 click " + kFree + "Facebook\n2.5 click " + kFree + "Twitter\n");
    EXPECT_FALSE(l.listed(std::string(kFree) + "Facebook"));
    EXPECT_FALSE(l.listed(std::string(kFree) + "Twitter"));
    EXPECT_TRUE(l.listed(std::string(kFree) + "FreeClick"));
    EXPECT_EQ(l.cash, 1250);
    EXPECT_EQ(events("freerewardtrack:claimfb"), 1);
    EXPECT_EQ(events("freerewardtrack:claimtwitter"), 1);
}

TEST_F(RewardsEndToEndTest, BackKeyClosesTheRewardScreensBeforeAskingToQuit) {
    const std::string back = " key down Escape\n";
    const auto release = [](double at) { return std::to_string(at) + " key up Escape\n"; };
    const Launch l = launch("2026-03-10T12:00:00",
                            "1.0 click Menu/Splash\n1.5" + back + release(1.6) +
                                "2.0 click Menu/Garage/RewardButtons/FreeRewards\n2.5" + back + release(2.6) +
                                "3.5" + back + release(3.6),
                            4.5);
    ASSERT_EQ(l.exitCode, 0) << l.err;
    EXPECT_FALSE(l.listed("Menu/Rewards/DailyReward"));
    EXPECT_FALSE(l.listed("Menu/Rewards/FreeRewards"));
    EXPECT_TRUE(l.listed("Menu/Quit/Window/Yes")) << "the third press asks whether to quit";
}

TEST_F(RewardsEndToEndTest, RatingPromptOpensAfterAnUnlockOncePlayedEnoughAndNeverAfterNever) {
    // A profile that can pay for paints, 250 s of play already counted (the minimum is 300 s).
    ASSERT_EQ(test::runVelkora({"--headless", "--data-dir", data, "--now", "2026-03-10T11:00:00",
                                "--quit-after", "1", "--promo", "off"})
                  .exitCode,
              0);
    prefsSet("usercash", "int", "5000");
    prefsSet("AskForRatingSecondsElapsed", "int", "250");
    const std::string nav = "Menu/Garage/GarageScreen/Navigation/";
    // Shows a paint (opening the drop-down first) and buys it once the panel has reported it.
    const auto buyPaint = [&](int slot, double at, bool toggle = true) {
        return (toggle ? std::to_string(at) + " click " + nav + "PaintToggle\n" : std::string()) +
               std::to_string(at + 0.5) + " click " + nav + "PaintDrop/PaintSlotButton" +
               std::to_string(slot) + "\n" + std::to_string(at + 5.0) +
               " click Menu/Garage/GarageScreen/Buy\n";
    };
    const std::string start = std::string("1.0 click Menu/Splash\n1.2 click ") + kDaily + "Close\n";

    // 30 s into the launch (280 s in all) an unlock opens nothing.
    Launch l = launch("2026-03-10T12:00:00", start + buyPaint(2, 20.0), 40.0, {}, "0.1");
    ASSERT_EQ(l.exitCode, 0) << l.err;
    EXPECT_EQ(l.cash, 4500) << "the paint was bought";
    EXPECT_FALSE(l.listed("Menu/Rewards/Rating"));
    const int counted = std::stoi(prefsGet("AskForRatingSecondsElapsed"));
    EXPECT_GE(counted, 288);
    EXPECT_LE(counted, 290);

    // Past 300 s the next unlock opens it.
    l = launch("2026-03-10T13:00:00", start + buyPaint(3, 15.0), 22.0, {}, "0.1");
    EXPECT_EQ(l.cash, 4500 - 800);
    EXPECT_TRUE(l.listed("Menu/Rewards/Rating/Window/Never"));

    // "Never": the store is not opened, and no later unlock opens the prompt, also after a restart.
    l = launch("2026-03-10T14:00:00",
               start + buyPaint(4, 2.0) + "8.0 click Menu/Rewards/Rating/Window/Never\n" +
                   buyPaint(5, 9.0, false),
               16.0, {}, "0.1");
    EXPECT_EQ(l.cash, 3700 - 800 - 1200);
    EXPECT_FALSE(l.listed("Menu/Rewards/Rating"));
    EXPECT_NE(prefsGet("AskForRatingNeverShowAgain"), "");
    l = launch("2026-03-10T15:00:00", start + buyPaint(6, 2.0), 8.0, {}, "0.1");
    EXPECT_EQ(l.cash, 1700 - 1500);
    EXPECT_FALSE(l.listed("Menu/Rewards/Rating"));
    EXPECT_EQ(log().find("Address to open: https://play.google.com"), std::string::npos);
}

} // namespace
} // namespace velkora
