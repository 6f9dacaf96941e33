/*
 * Exercises the settings container through loading, changing and saving, and checks its values,
 * the events it raises and the quality presets it applies. The two events are static, so a
 * Listener subscribes for the length of one test and records what arrives, in order. Tests that
 * load or save create ScopedServices first, then write preferences directly or go through a save
 * and a relaunch. Two tests first set a value that differs from the expected one, so that a load
 * that did nothing would fail.
 */
#include "Source/DataControl/SettingsDataContainer.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/DataMaster.h"
#include "Tests/Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace velkora;

namespace {

// Listens to both settings events while alive.
struct Listener {
    std::vector<INPUT_TYPE> inputs;
    std::vector<QUALITY_LEVEL> qualities;
    // The events are static and are given this object's address, so each add needs its matching
    // remove in the destructor; otherwise a later raise would call into a dead Listener.
    Listener() {
        SettingsDataContainer::OnInputTypeChanged.add(this, &Listener::onInput);
        SettingsDataContainer::OnQualityLevelChanged.add(this, &Listener::onQuality);
    }
    ~Listener() {
        SettingsDataContainer::OnInputTypeChanged.remove(this, &Listener::onInput);
        SettingsDataContainer::OnQualityLevelChanged.remove(this, &Listener::onQuality);
    }
    void onInput(INPUT_TYPE t) { inputs.push_back(t); }
    void onQuality(QUALITY_LEVEL q) { qualities.push_back(q); }
};

TEST(SettingsDataContainerTest, AFreshInstallLoadsButtonsLowQualityAndHalfVolumes) {
    test::ScopedServices services;
    // The listener must exist before createContainerData(), because the change from TILT to
    // BUTTONS is raised during that call.
    Listener listener;
    engine::LogCapture log;
    SettingsDataContainer s;
    s.createContainerData();
    EXPECT_EQ(log.count("Settings Loaded"), 1);
    EXPECT_EQ(s.inputType(), INPUT_TYPE::BUTTONS);
    EXPECT_EQ(s.QualityLevel(), QUALITY_LEVEL::LOW);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(s.soundEffectsVolume, 0.5f);
    EXPECT_EQ(listener.inputs, (std::vector<INPUT_TYPE>{INPUT_TYPE::BUTTONS}))
        << "the type changed from TILT";
    EXPECT_TRUE(listener.qualities.empty()) << "LOW was already the level";
    // The preset reads -1 until one has been applied; 0 would mean LOW.
    EXPECT_EQ(s.appliedQualityPreset(), -1) << "an unchanged level is not applied again";
}

TEST(SettingsDataContainerTest, SettersRaiseAndApplyOnlyOnAChange) {
    Listener listener;
    std::vector<int> presets;
    SettingsDataContainer s;
    // Receives each applied preset number: LOW gives 0, MID 2 and HIGH 5.
    s.qualityPresetApplier = [&](int preset) { presets.push_back(preset); };
    // LOW and TILT are the values a new container starts with, so neither call counts as a change.
    s.setQualityLevel(QUALITY_LEVEL::LOW);
    s.setInputType(INPUT_TYPE::TILT);
    EXPECT_TRUE(listener.qualities.empty());
    EXPECT_TRUE(listener.inputs.empty());
    EXPECT_TRUE(presets.empty());
    s.setQualityLevel(QUALITY_LEVEL::HIGH);
    s.setQualityLevel(QUALITY_LEVEL::MID);
    // The repeated MID adds nothing: three calls give two events and the presets 5 and 2.
    s.setQualityLevel(QUALITY_LEVEL::MID);
    s.setInputType(INPUT_TYPE::BUTTONS);
    EXPECT_EQ(listener.qualities, (std::vector<QUALITY_LEVEL>{QUALITY_LEVEL::HIGH, QUALITY_LEVEL::MID}));
    EXPECT_EQ(presets, (std::vector<int>{5, 2}));
    EXPECT_EQ(s.appliedQualityPreset(), 2);
    EXPECT_EQ(listener.inputs, (std::vector<INPUT_TYPE>{INPUT_TYPE::BUTTONS}));
    // A direct call, without going through setQualityLevel(), also passes its preset to the
    // applier.
    s.applyQuality(QUALITY_LEVEL::LOW);
    EXPECT_EQ(presets.back(), 0);
}

TEST(SettingsDataContainerTest, ARaiseWithoutListenersIsSilent) {
    engine::LogCapture log;
    SettingsDataContainer s;
    s.setQualityLevel(QUALITY_LEVEL::HIGH);
    s.setInputType(INPUT_TYPE::BUTTONS);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(s.QualityLevel(), QUALITY_LEVEL::HIGH);
}

TEST(SettingsDataContainerTest, SavesTheFourKeysWithTheirKinds) {
    test::ScopedServices services;
    engine::LogCapture log;
    {
        SettingsDataContainer s;
        s.musicVolume = 0.25f;
        // A volume above 1 must come back as it was saved, so loading may not clamp it to 1.
        s.soundEffectsVolume = 1.05f;
        s.setQualityLevel(QUALITY_LEVEL::HIGH);
        s.setInputType(INPUT_TYPE::TILT);
        s.saveContainer();
        EXPECT_EQ(log.count("Settings Saved"), 1);
    }
    // The saving container is gone and the services are relaunched before the read, so the values
    // can come only from what was stored.
    services.relaunch();
    auto& store = engine::Services::preferences();
    EXPECT_EQ(store.kindOf("bgmvol"), engine::PreferenceKind::Float);
    EXPECT_EQ(store.kindOf("sfxvol"), engine::PreferenceKind::Float);
    EXPECT_EQ(store.kindOf("quality"), engine::PreferenceKind::Int);
    EXPECT_EQ(store.kindOf("inputtype"), engine::PreferenceKind::Int);
    SettingsDataContainer s;
    // TILT is also the starting value, so the type is moved to BUTTONS first; only a real load can
    // bring TILT back.
    s.setInputType(INPUT_TYPE::BUTTONS);
    s.loadContainer();
    EXPECT_FLOAT_EQ(s.musicVolume, 0.25f);
    EXPECT_FLOAT_EQ(s.soundEffectsVolume, 1.05f);
    EXPECT_EQ(s.QualityLevel(), QUALITY_LEVEL::HIGH);
    EXPECT_EQ(s.appliedQualityPreset(), 5);
    EXPECT_EQ(s.inputType(), INPUT_TYPE::TILT);
}

TEST(SettingsDataContainerTest, ValuesOutsideTheirRangeLoadAsDefaults) {
    test::ScopedServices services;
    engine::Preferences::setInt("quality", 7);
    engine::Preferences::setInt("inputtype", -3);
    // NaN compares false with every number, so a check written only as "below the minimum or above
    // the maximum" would accept it.
    engine::Preferences::setFloat("bgmvol", std::numeric_limits<float>::quiet_NaN());
    engine::Preferences::setFloat("sfxvol", std::numeric_limits<float>::infinity());
    SettingsDataContainer s;
    // LOW is also the starting level, so MID is needed to make the fall back to LOW visible.
    s.setQualityLevel(QUALITY_LEVEL::MID);
    s.loadContainer();
    EXPECT_EQ(s.QualityLevel(), QUALITY_LEVEL::LOW);
    EXPECT_EQ(s.inputType(), INPUT_TYPE::BUTTONS);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(s.soundEffectsVolume, 0.5f);
}

TEST(SettingsDataContainerTest, SettingsSurviveAFirstLaunchReset) {
    test::ScopedServices services;
    engine::Preferences::setFloat("bgmvol", 0.2f); // stored, but "run0" is absent
    // Declared outside the block because the scene's DataMaster holds a pointer to it; the runtime
    // has to be gone first.
    SettingsDataContainer s;
    {
        engine::Runtime r;
        r.registerScene("s", [&](engine::Runtime& rt) {
            rt.createObject("data")->addComponent<DataMaster>()->dataContainers = {&s};
        });
        engine::LogCapture log;
        r.loadScene("s");
        EXPECT_TRUE(log.contains("First launch. Resetting all data containers."));
    }
    // The result is 0.2 and not the default 0.5, so the stored volume won over the reset.
    EXPECT_FLOAT_EQ(s.musicVolume, 0.2f);
}

} // namespace
