/*
 * Checks the music player and the sound-effect object against generated tones instead of real
 * audio files. The fixture fills the settings and audio containers, and a resolver turns the clip
 * names stored there into the tones. Components are then built in the runtime, take their clips
 * and volumes from those containers, and play through audio sources whose state the tests read.
 * Where audibility itself matters, a test mixes a short block and looks at its peak.
 */
#include "Source/Audio/AudioPlayer.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/SettingsDataContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace velkora;
using engine::AudioClipPtr;
using engine::Runtime;
using engine::SceneObject;

namespace {

// A constant tone, so any voice that sounds shows up in the mix.
AudioClipPtr tone(const std::string& name, float level = 0.25f, float seconds = 1.0f) {
    return engine::AudioClip::create(name, 1,
                                     std::vector<float>(static_cast<std::size_t>(44100 * seconds), level));
}

// Members are destroyed in reverse order, runtime first; the destructor body shuts it down even
// earlier, while the containers, the clips and the map used by the resolver are still alive. Keep
// runtime declared last.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        settings.initializeContainer();
        audio.initializeContainer();
        for (const char* n :
             {"m1", "m2", "m3", "r1", "r2", "r3", "click", "purchase", "tap", "upgrade", "destroyed"}) {
            clips[n] = tone(n);
        }
        audio.setClipResolver([this](std::string_view n) {
            // find() leaves the map unchanged for an unknown name and lets the resolver answer
            // null; operator[] would add an empty entry.
            auto it = clips.find(std::string(n));
            return it == clips.end() ? nullptr : it->second;
        });
        audio.menuMusicClips = {"m1", "m2", "m3"};
        audio.raceMusicClips = {"r1", "r2", "r3"};
        audio.buttonClickSound = "click";
        audio.purchaseSound = "purchase";
        audio.tapstart = "tap";
        audio.upgradeClickSound = "upgrade";
        audio.destroyedSound = "destroyed";
    }
    ~AudioTest() override { runtime.shutdown(); }

    AudioPlayer* musicPlayer(PLAYER_TYPE type, bool play = true, bool withSource = true) {
        Runtime::BuildScope scope(runtime);
        SceneObject* o = runtime.createObject("Music");
        if (withSource) {
            o->addComponent<engine::AudioSource>();
        }
        auto* p = o->addComponent<AudioPlayer>();
        // Set before any frame runs, so the player's first frame already sees the right list and
        // the play flag.
        p->playerType = type;
        p->play = play;
        return p;
    }

    AudioObject* sounds() {
        Runtime::BuildScope scope(runtime);
        SceneObject* o = runtime.createObject("Sounds");
        auto* s = o->addComponent<AudioObject>();
        s->source = runtime.createObject("Game", &o->transform())->addComponent<engine::AudioSource>();
        s->uisource = runtime.createObject("Ui", &o->transform())->addComponent<engine::AudioSource>();
        return s;
    }

    // Peak level of the next few milliseconds of the mix.
    float mixPeak() {
        std::vector<float> out(2 * 256);
        runtime.system<engine::AudioSystem>().mixer().mix(out.data(), 256);
        float peak = 0.0f;
        for (float v : out) {
            peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }

    std::map<std::string, AudioClipPtr> clips;
    SettingsDataContainer settings;
    AudioDataContainer audio;
    Runtime runtime;
};

TEST_F(AudioTest, RandomClipNeverTakesTheLastOfTheList) {
    const std::vector<AudioClipPtr> one{clips["m1"]};
    const std::vector<AudioClipPtr> two{clips["m1"], clips["m2"]};
    const std::vector<AudioClipPtr> three{clips["m1"], clips["m2"], clips["m3"]};
    std::set<AudioClipPtr> fromOne, fromTwo, fromThree;
    // Repeated draws make the sets reliable: with two clips equally likely, 200 draws miss one of
    // them with a chance of about 2 * 0.5^200. The exact sets show that the last clip is left out,
    // except in a list of one, where it is the only choice.
    for (int i = 0; i < 200; ++i) {
        fromOne.insert(AudioPlayer::getRandomClip(one));
        fromTwo.insert(AudioPlayer::getRandomClip(two));
        fromThree.insert(AudioPlayer::getRandomClip(three));
    }
    EXPECT_EQ(fromOne, (std::set<AudioClipPtr>{clips["m1"]}));
    EXPECT_EQ(fromTwo, (std::set<AudioClipPtr>{clips["m1"]}));
    EXPECT_EQ(fromThree, (std::set<AudioClipPtr>{clips["m1"], clips["m2"]}));
    EXPECT_EQ(AudioPlayer::getRandomClip({}), nullptr);
}

TEST_F(AudioTest, PlaysATrackOfItsListAtTheMusicVolume) {
    settings.musicVolume = 0.7f;
    AudioPlayer* race = musicPlayer(PLAYER_TYPE::RACE);
    runtime.frame(0.02f);
    ASSERT_NE(race->currentAudioClip, nullptr);
    EXPECT_TRUE(race->currentAudioClip == clips["r1"] || race->currentAudioClip == clips["r2"]);
    EXPECT_TRUE(race->IsCurrentlyPlaying());
    EXPECT_FLOAT_EQ(race->audioSource->volume(), 0.7f);
    // A second frame is needed for the playback time to move past zero; the length of 1.0 is that
    // of the generated tone.
    runtime.frame(0.02f);
    EXPECT_GT(race->playBackCurrentTime, 0.0f);
    EXPECT_FLOAT_EQ(race->playBackLength, 1.0f);

    settings.musicVolume = 0.2f; // lowered in the settings during the race
    runtime.frame(0.02f);
    EXPECT_FLOAT_EQ(race->audioSource->volume(), 0.2f);

    race->shuffleTrack();
    EXPECT_FALSE(race->audioSource->isPlaying()) << "a new track is drawn, not started";
    EXPECT_TRUE(race->audioSource->clip() == clips["r1"] || race->audioSource->clip() == clips["r2"]);
}

TEST_F(AudioTest, MenuPlayerUsesTheMenuListAndOffNeverStarts) {
    AudioPlayer* menu = musicPlayer(PLAYER_TYPE::MENU_GARAGE, false);
    runtime.frame(0.02f);
    EXPECT_TRUE(menu->currentAudioClip == clips["m1"] || menu->currentAudioClip == clips["m2"]);
    // The clip is already chosen after the first frame; this one would show a late start despite
    // play being false.
    runtime.frame(0.02f);
    EXPECT_FALSE(menu->audioSource->isPlaying());
    EXPECT_FALSE(menu->IsCurrentlyPlaying());
    EXPECT_FLOAT_EQ(menu->playBackLength, 0.0f);
}

TEST_F(AudioTest, MissingSourceAndEmptyListsAreReported) {
    audio.menuMusicClips.clear();
    audio.raceMusicClips.clear();
    engine::LogCapture log;
    // A race player reports the empty menu list as well: both lists are checked whatever the
    // player type. The capture is opened first so that no early message is missed.
    AudioPlayer* p = musicPlayer(PLAYER_TYPE::RACE, true, false);
    runtime.frame(0.02f);
    runtime.frame(0.02f);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Audio Source component on the game object is null"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Menu music array is null"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Race music array is null"));
    EXPECT_FALSE(p->IsCurrentlyPlaying());
}

TEST_F(AudioTest, InterfaceClicksSoundWhileTheGameAudioIsPaused) {
    AudioObject* s = sounds();
    runtime.frame(0.02f);
    ASSERT_EQ(AudioObject::instance.get(), s);
    engine::AudioSystem::setListenerPaused(true);
    // The silent check has to come first, because the click that follows is audible and would
    // raise the peak.
    s->playPurchaseSound();
    EXPECT_FLOAT_EQ(mixPeak(), 0.0f) << "game sounds wait for the listener";
    s->playClickSound();
    EXPECT_GT(mixPeak(), 0.0f);
    EXPECT_TRUE(s->uisource->ignoreListenerPause());
    EXPECT_FALSE(s->source->ignoreListenerPause());
}

TEST_F(AudioTest, SoundsUseTheirSourceClipAndVolume) {
    settings.soundEffectsVolume = 0.3f;
    AudioObject* s = sounds();
    runtime.frame(0.02f);
    // The rows run in order on one AudioObject and share its two sources. The destroyed sound
    // plays at twice the setting, 2 * 0.3 = 0.6, so the purchase row after it fails if a sound
    // relies on the volume left behind.
    struct Case {
        void (AudioObject::*play)();
        const char* clip;
        bool onUiSource;
        float volume;
    };
    const Case cases[] = {
        {&AudioObject::playPurchaseSound, "purchase", false, 0.3f},
        {&AudioObject::playTapSound, "tap", false, 0.3f},
        {&AudioObject::playUpgradeSound, "upgrade", false, 0.3f},
        {&AudioObject::playClickSound, "click", true, 0.3f},
        {&AudioObject::playDestroyedSound, "destroyed", false, 0.6f},
        {&AudioObject::playPurchaseSound, "purchase", false, 0.3f}, // the next game sound sets it back
    };
    for (const Case& c : cases) {
        (s->*c.play)();
        engine::AudioSource* used = c.onUiSource ? s->uisource : s->source;
        EXPECT_EQ(used->clip(), clips[c.clip]) << c.clip;
        EXPECT_FLOAT_EQ(used->volume(), c.volume) << c.clip;
    }
}

TEST_F(AudioTest, NewestInterfaceSoundObjectIsTheInstance) {
    sounds();
    // The first object is still alive, so instance must be replaced and not merely filled when
    // empty.
    AudioObject* second = sounds();
    EXPECT_EQ(AudioObject::instance.get(), second);
}

} // namespace
