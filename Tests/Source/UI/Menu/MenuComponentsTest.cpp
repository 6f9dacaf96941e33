// The menu's components on their own: the start-up bookkeeping, the need-more pop-up and the
// settings panel.
#include "Engine/Core/Clock.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"
#include "Engine/UI/UiSystem.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/UI/Menu/MainMenu.h"
#include "Source/UI/Menu/PopUpAddCash.h"
#include "Source/UI/Settings/SettingsPanel.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

namespace velkora {
namespace {

using engine::LocalDateTime;
using engine::Preferences;

TEST(MainMenuTest, SlowNotifiesOnlyAfterMoreThanADayAway) {
    // A fixed present makes the time away exact: 25 hours earlier is 11:00 on 9 March, just over a
    // day, and 23 hours earlier is 13:00 that day, just under.
    const LocalDateTime now{2026, 3, 10, 12, 0, 0};
    const struct {
        const char* name;
        std::optional<int64_t> awaySeconds; // none: never played
        int slownotifies;
    } cases[] = {{"25 hours", 25 * 3600, 1}, {"23 hours", 23 * 3600, 0}, {"first start", std::nullopt, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScopedServices services;
        // On a first start the key is left unwritten. Its default reads as year one, far more than
        // a day ago, so the expected 0 holds only if the menu tells "never played" from a long
        // absence.
        if (c.awaySeconds) {
            const auto last = LocalDateTime::fromEpochSeconds(now.toEpochSeconds() - *c.awaySeconds);
            Preferences::setString(PreferenceKeys::LAST_PLAYED_TIME, MainMenu::toStored(last));
        }
        // The clock must be set before the menu object exists, because the menu's start both
        // measures the time away and stores the new last played time.
        engine::Clock::set(now);
        {
            engine::Runtime r;
            r.createObject("MainMenu")->addComponent<MainMenu>();
            r.frame(1.0f / 60.0f);
            r.shutdown();
        }
        // The clock is shared by the whole process, so the fixed time must not leak into later
        // tests. The runtime has already shut down in the block above.
        engine::Clock::useSystemClock();
        EXPECT_EQ(Preferences::getInt(PreferenceKeys::SLOW_NOTIFIES, 0), c.slownotifies);
        const auto stored = MainMenu::fromStored(Preferences::getString(PreferenceKeys::LAST_PLAYED_TIME));
        // Stops the test here if the stored text can't be read back, since the next line
        // dereferences the optional.
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->toEpochSeconds(), now.toEpochSeconds()) << "the start is the new last played time";
    }
    EXPECT_FALSE(MainMenu::fromStored("soon").has_value());
    EXPECT_EQ(MainMenu::fromStored("0")->year, 1) << "the key's default is year one";
}

TEST(PopUpAddCashTest, MessageNamesWhatIsMissing) {
    const struct {
        int cash, dia, price, diaPrice;
        const char* term;
        int moneyToAdd, diaToAdd;
    } cases[] = {
        {400, 10, 1000, 0, PopUpAddCash::NEED_MORE_CASH, 600, -10},
        {0, 20, 0, 50, PopUpAddCash::NEED_MORE_DIA, 0, 30},
        {100, 1, 500, 5, PopUpAddCash::NEED_MORE_BOTH, 400, 4},
        {900, 9, 500, 5, "", -400, -4},
    };
    // The arguments are price minus what the player has, so a positive number is missing and zero
    // or less is not. In the first row 1000 - 400 = 600 cash is missing while 0 - 10 = -10
    // diamonds are not, which selects the cash message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_STREQ(PopUpAddCash::messageTerm(c.price - c.cash, c.diaPrice - c.dia), c.term);
    }
    // Every occurrence of a placeholder is replaced, here {0} twice, and a negative amount is
    // printed with its sign.
    EXPECT_EQ(PopUpAddCash::formatMessage("Need {0} cash and {1} diamonds ({0})", 600, -10),
              "Need <size=25><color=red>600</color></size> cash and <size=25><color=red>-10</color></size> "
              "diamonds (<size=25><color=red>600</color></size>)");
}

// A settings screen with a group of three quality toggles and a group of two control toggles,
// driven by a real SettingsPanel. Two probes watch it: `presets` records each quality preset
// handed to the applier, and `changes` counts toggle notifications.
class SettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsDataContainer::instance = &settings;
        settings.qualityPresetApplier = [this](int preset) { presets.push_back(preset); };
        r.system<engine::UiSystem>();
        engine::Runtime::BuildScope scope(r); // authored values in place before the components wake
        engine::SceneObject* host = r.createObject("Host");
        screen = r.createObject("Screen", &host->transform());
        notice = r.createObject("Notice", &screen->transform());
        auto* qualityGroup =
            r.createObject("Quality", &screen->transform())->addComponent<engine::ToggleGroup>();
        auto* controlsGroup =
            r.createObject("Controls", &screen->transform())->addComponent<engine::ToggleGroup>();
        auto toggle = [&](const char* name, engine::ToggleGroup* group) {
            auto* t = r.createObject(name, &screen->transform())->addComponent<engine::Toggle>();
            // Switched off without notifying and before joining the group, so that building the
            // screen counts as no choice by the player.
            t->setIsOnWithoutNotify(false);
            t->setGroup(group);
            return t;
        };
        // The panel sits on the host, the parent of the screen it shows and hides, so hiding the
        // screen does not deactivate the panel itself.
        panel = host->addComponent<SettingsPanel>();
        panel->settingsPanel = screen;
        panel->applyChangesPanel = notice;
        panel->toggleGFXQualityLow = toggle("Low", qualityGroup);
        panel->toggleGFXQualityMedium = toggle("Medium", qualityGroup);
        panel->toggleGFXQualityHigh = toggle("High", qualityGroup);
        panel->toggleControlTypeTilt = toggle("Tilt", controlsGroup);
        panel->toggleControlTypeButton = toggle("Buttons", controlsGroup);
        // Wiring needs all five toggles assigned above. The counting listeners are added
        // afterwards, next to the panel's own.
        panel->wireControls();
        for (engine::Toggle* t :
             {panel->toggleGFXQualityLow, panel->toggleGFXQualityMedium, panel->toggleGFXQualityHigh,
              panel->toggleControlTypeTilt, panel->toggleControlTypeButton}) {
            t->onValueChanged.addListener([this](bool) { ++changes; });
        }
    }
    void TearDown() override {
        // The components shut down while the settings instance is still set; clearing the pointer
        // first would leave them without it.
        r.shutdown();
        SettingsDataContainer::instance = nullptr;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            r.frame(1.0f / 60.0f);
        }
    }

    // Declared before the runtime and therefore destroyed after it, so the settings outlive the
    // components that use them.
    SettingsDataContainer settings;
    std::vector<int> presets;
    engine::Runtime r;
    engine::SceneObject* screen = nullptr;
    engine::SceneObject* notice = nullptr;
    SettingsPanel* panel = nullptr;
    int changes = 0; // runs of the toggles' listeners besides the panel's
};

TEST_F(SettingsPanelTest, QualityChangeShowsTheNoticeForRealTimeEvenWhilePaused) {
    frames(1);
    EXPECT_FALSE(screen->activeSelf()) << "the screen starts hidden";
    EXPECT_EQ(presets, std::vector<int>{0}) << "the stored level is applied at the first frame";
    screen->setActive(true);
    // With the scale at 0 no game time passes, so the notice can only end if its wait counts
    // unscaled frame time.
    engine::Time::setTimeScale(0.0f);
    panel->OnGFXQualityLowToggleChanged(true); // the level in use: nothing to do
    EXPECT_FALSE(notice->activeSelf());
    panel->toggleGFXQualityHigh->setIsOn(true); // the player's click
    EXPECT_TRUE(notice->activeSelf());
    frames(12); // 0.2 s
    EXPECT_EQ(settings.QualityLevel(), QUALITY_LEVEL::LOW);
    // The total is now 20 frames, about 0.33 s. The level was still LOW after 0.2 s, so the change
    // and the closing of the notice must fall between the two. HIGH reaches the applier as preset
    // 5.
    frames(8);
    EXPECT_EQ(settings.QualityLevel(), QUALITY_LEVEL::HIGH);
    EXPECT_EQ(presets.back(), 5);
    EXPECT_TRUE(panel->toggleGFXQualityHigh->isOn());
    EXPECT_FALSE(panel->toggleGFXQualityLow->isOn());
    EXPECT_FALSE(notice->activeSelf());
    // The time scale is shared state and would otherwise stay at 0 for the tests that follow.
    engine::Time::setTimeScale(1.0f);
}

TEST_F(SettingsPanelTest, HiddenPanelShowsStoredSettingsSilentlyWhenReopened) {
    settings.setQualityLevel(QUALITY_LEVEL::MID); // changed elsewhere while the screen is hidden
    settings.setInputType(INPUT_TYPE::BUTTONS);
    frames(1);
    // Counted after the first frame, so that notifications from the start-up don't blur the
    // comparison below.
    const int before = changes;
    screen->setActive(true);
    frames(1);
    EXPECT_TRUE(panel->toggleGFXQualityMedium->isOn());
    EXPECT_FALSE(panel->toggleGFXQualityLow->isOn());
    EXPECT_TRUE(panel->toggleControlTypeButton->isOn());
    EXPECT_FALSE(panel->toggleControlTypeTilt->isOn());
    EXPECT_EQ(changes, before) << "showing a setting runs no change handler";
    EXPECT_EQ(presets.back(), 2);
}

TEST_F(SettingsPanelTest, VolumeStepsUseLastFramesVolumeAndMayPassTheEnd) {
    frames(1);
    settings.soundEffectsVolume = 0.95f;
    settings.musicVolume = 0.05f;
    // The panel steps from the volume it saw in its last frame, so a frame must pass before the
    // new values count.
    frames(1);
    panel->SoundFxRise();
    EXPECT_NEAR(settings.soundEffectsVolume, 1.05f, 1e-5f);
    frames(1);
    // The first step took 0.95 to 1.05 without a clamp. The last frame's volume is now past the
    // end, so this step does nothing.
    panel->SoundFxRise();
    EXPECT_NEAR(settings.soundEffectsVolume, 1.05f, 1e-5f);
    panel->MusicLower();
    frames(1);
    // The same at the lower end: 0.05 went to -0.05, and once a frame has seen that, a further
    // step is ignored.
    panel->MusicLower();
    EXPECT_NEAR(settings.musicVolume, -0.05f, 1e-5f);
}

TEST_F(SettingsPanelTest, ControlTypeWithoutAnInputMasterOnlyChangesTheStoredType) {
    frames(1);
    screen->setActive(true);
    frames(1);
    panel->toggleControlTypeTilt->setIsOn(true);
    EXPECT_EQ(settings.inputType(), INPUT_TYPE::TILT);
    // Flips the stored type from TILT to BUTTONS. The toggle must follow within the call, as no
    // frame runs before the checks.
    panel->switchControl();
    EXPECT_EQ(settings.inputType(), INPUT_TYPE::BUTTONS);
    EXPECT_TRUE(panel->toggleControlTypeButton->isOn());
}

} // namespace
} // namespace velkora
