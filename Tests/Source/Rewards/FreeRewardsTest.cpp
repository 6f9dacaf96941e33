// The free rewards panel: the ten-minute free claim and its countdown, the one-time social page
// claims with their links through the address opener, and the cash/diamond pop-up.
#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Services/Browser/Browser.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/Rewards/CashDiamondPopup.h"
#include "Source/Rewards/FreeRewardsManager.h"
#include "Source/UI/Menu/MainMenu.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace velkora {
namespace {

using engine::LocalDateTime;
using engine::Preferences;

const LocalDateTime kNoon{2026, 3, 10, 12, 0, 0};

LocalDateTime plusSeconds(const LocalDateTime& t, std::int64_t s) {
    return LocalDateTime::fromEpochSeconds(t.toEpochSeconds() + s);
}

class FreeRewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile.initializeContainer();
        profile.resetContainer();
        opener = static_cast<engine::RecordingAddressOpener*>(engine::Browser::opener());
    }
    void TearDown() override {
        if (built) {
            runtime.shutdown();
        }
        engine::Browser::reset();
        engine::Clock::useSystemClock();
    }

    engine::SceneObject* child(engine::SceneObject* parent, const char* name) {
        return runtime.createObject(name, &parent->transform());
    }
    engine::Text* text(engine::SceneObject* parent, const char* name) {
        return child(parent, name)->addComponent<engine::Text>();
    }

    // The panel, started at `now`.
    void build(const LocalDateTime& now) {
        engine::Clock::set(now);
        engine::SceneObject* root = runtime.createObject("Free");
        rewards = root->addComponent<FreeRewardsManager>();
        rewards->freeclickBtn = child(root, "FreeClick");
        freeButton = rewards->freeclickBtn->addComponent<engine::Button>();
        rewards->freeclicktimer = text(rewards->freeclickBtn, "Timer");
        rewards->freeclickclaimtext = text(rewards->freeclickBtn, "Claim");
        rewards->freeclickCash = text(root, "FreeCash");
        rewards->facebookBtn = child(root, "Facebook");
        rewards->twitterBtn = child(root, "Twitter");
        rewards->fbtick = child(root, "FacebookClaimed");
        rewards->twittick = child(root, "TwitterClaimed");
        rewards->claimdialog = child(root, "Claimed");
        rewards->claimdialog->setActive(false);
        auto* popup = rewards->claimdialog->addComponent<CashDiamondPopup>();
        popup->cashGroup = child(rewards->claimdialog, "Cash");
        popup->diamondGroup = child(rewards->claimdialog, "Diamonds");
        popup->txtCashAmount = popup->cashGroup->addComponent<engine::Text>();
        popup->txtDiamondAmount = popup->diamondGroup->addComponent<engine::Text>();
        rewards->cashDiamondPopup = popup;
        built = true;
        runtime.frame(1.0f / 60.0f);
    }
    // The clock at `now`, then one frame.
    void frameAt(const LocalDateTime& now) {
        engine::Clock::set(now);
        runtime.frame(1.0f / 60.0f);
    }
    bool timerShown() const { return rewards->freeclicktimer->sceneObject().activeSelf(); }

    test::ScopedServices services;
    ProfileDataContainer profile;
    std::unique_ptr<engine::AddressOpener> previousOpener =
        engine::Browser::install(std::make_unique<engine::RecordingAddressOpener>());
    engine::RecordingAddressOpener* opener = nullptr;
    engine::Runtime runtime;
    bool built = false;
    FreeRewardsManager* rewards = nullptr;
    engine::Button* freeButton = nullptr;
};

TEST_F(FreeRewardsTest, FreeClaimWaitsTenMinutesWhateverTheClockDoes) {
    build(kNoon);
    EXPECT_TRUE(freeButton->interactable()) << "a first start may claim at once";
    EXPECT_FALSE(timerShown());
    EXPECT_EQ(rewards->freeclickCash->text(), "200");

    rewards->ClaimFreeClick();
    EXPECT_EQ(profile.getUserCash(), 250 + 200);
    EXPECT_EQ(profile.getUserDiamonds(), 3 + 1);
    EXPECT_EQ(MainMenu::fromStored(Preferences::getString(PreferenceKeys::LAST_CLICK_TIME)), kNoon);

    const struct {
        std::int64_t after;
        bool available;
        const char* timer;
    } steps[] = {
        {0, false, "00:10:00"}, {1, false, "00:09:59"},     {599, false, "00:00:01"},
        {600, true, nullptr},   {-3600, false, "01:10:00"}, // a clock set back an hour
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.after);
        frameAt(plusSeconds(kNoon, s.after));
        EXPECT_EQ(freeButton->interactable(), s.available);
        EXPECT_EQ(timerShown(), !s.available);
        EXPECT_EQ(rewards->freeclickclaimtext->sceneObject().activeSelf(), s.available);
        if (s.timer) {
            EXPECT_EQ(rewards->freeclicktimer->text(), s.timer);
        }
    }

    // A call while the timer runs is held to the same rule; from 600 s on it pays.
    frameAt(plusSeconds(kNoon, 599));
    rewards->ClaimFreeClick();
    EXPECT_EQ(profile.getUserCash(), 450);
    frameAt(plusSeconds(kNoon, 600));
    rewards->ClaimFreeClick();
    EXPECT_EQ(profile.getUserCash(), 650);
    EXPECT_EQ(profile.getUserDiamonds(), 5);
    services.relaunch();
    EXPECT_EQ(Preferences::getInt(PreferenceKeys::USER_CASH, 0), 650) << "saved at once";
}

TEST_F(FreeRewardsTest, SocialPagesPayOnceAndTheirLinksGoThroughTheOpener) {
    build(kNoon);
    rewards->ClaimFacebook();
    rewards->ClaimFacebook();
    EXPECT_EQ(profile.getUserCash(), 250 + 500);
    EXPECT_EQ(profile.getUserDiamonds(), 3 + 2);
    EXPECT_EQ(Preferences::getInt(PreferenceKeys::FB_CLAIMED, 0), 1);
    EXPECT_FALSE(rewards->facebookBtn->activeSelf());
    EXPECT_TRUE(rewards->fbtick->activeSelf());
    EXPECT_TRUE(rewards->twitterBtn->activeSelf());
    EXPECT_TRUE(rewards->claimdialog->activeSelf());
    ASSERT_EQ(opener->opened().size(), 1u);
    EXPECT_EQ(opener->opened()[0], "https://www.facebook.com/velkoragame");

    // The page's link is a setting: whatever it holds, the opener decides, and the reward is paid.
    const struct {
        const char* link;
        bool opened;
    } links[] = {
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-oProxyCommand=touch /tmp/x", false},
        {"https://twitter.com/velkora;rm -rf ~|`id`$(id)&", true},
    };
    for (const auto& l : links) {
        SCOPED_TRACE(l.link);
        Preferences::deleteKey(PreferenceKeys::TWITTER_CLAIMED);
        Preferences::setString(PreferenceKeys::TWITTER_LINK, l.link);
        rewards->twitterclaimed = false;
        const int cash = profile.getUserCash();
        const size_t opened = opener->opened().size();
        engine::LogCapture log;
        rewards->ClaimTwitter();
        EXPECT_EQ(profile.getUserCash(), cash + 500);
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::TWITTER_CLAIMED, 0), 1);
        if (l.opened) {
            ASSERT_EQ(opener->opened().size(), opened + 1);
            EXPECT_EQ(opener->opened().back(), engine::checkOpenableAddress(l.link).address);
            EXPECT_EQ(opener->opened().back().find_first_of(" `|"), std::string::npos)
                << opener->opened().back();
        } else {
            EXPECT_EQ(opener->opened().size(), opened);
            EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Address not opened"));
        }
    }
}

TEST_F(FreeRewardsTest, ClaimedPagesStayClaimedOnTheNextStart) {
    Preferences::setInt(PreferenceKeys::FB_CLAIMED, 1);
    build(kNoon);
    EXPECT_FALSE(rewards->facebookBtn->activeSelf());
    EXPECT_TRUE(rewards->fbtick->activeSelf());
    EXPECT_TRUE(rewards->twitterBtn->activeSelf());
    EXPECT_FALSE(rewards->twittick->activeSelf());
    rewards->ClaimFacebook();
    EXPECT_EQ(profile.getUserCash(), 250);
    EXPECT_TRUE(opener->opened().empty());
}

TEST(CashDiamondPopupTest, ShowsEachGroupExactlyWhenItsAmountIsAboveZero) {
    engine::Runtime r;
    auto* popup = r.createObject("Popup")->addComponent<CashDiamondPopup>();
    popup->cashGroup = r.createObject("Cash");
    popup->diamondGroup = r.createObject("Diamonds");
    popup->otherContent.push_back(r.createObject("Other"));
    popup->txtCashAmount = popup->cashGroup->addComponent<engine::Text>();
    popup->txtDiamondAmount = popup->diamondGroup->addComponent<engine::Text>();
    const struct {
        int cash, diamonds;
        const char* cashText;
        const char* diamondText;
    } cases[] = {{350, 0, "+$350", "+0"}, {200, 1, "+$200", "+1"}, {0, 2, "+$0", "+2"}};
    for (const auto& c : cases) {
        popup->ClaimDisplay(c.cash, c.diamonds);
        EXPECT_EQ(popup->txtCashAmount->text(), c.cashText);
        EXPECT_EQ(popup->txtDiamondAmount->text(), c.diamondText);
        EXPECT_EQ(popup->cashGroup->activeSelf(), c.cash > 0);
        EXPECT_EQ(popup->diamondGroup->activeSelf(), c.diamonds > 0);
        EXPECT_FALSE(popup->otherContent[0]->activeSelf());
    }
}

} // namespace
} // namespace velkora
