/*
 * Runs audio sources inside a whole runtime and checks their playing state and clip time.
 * AudioSystem is added with false, which selects the headless output, so clip time follows the
 * deltas passed to frame(): 30 frames of 1/60 s move it by 0.5 s. Play-on-awake is set inside a
 * build scope, so it is in place before the object wakes.
 */
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

AudioClipPtr tone(float seconds) {
    std::vector<float> s(static_cast<size_t>(seconds * 44100), 0.25f);
    return AudioClip::create("tone", 1, std::move(s));
}

TEST(AudioSourceTest, PlaysWhenEnabledStopsWhenDisabledAndAdvancesHeadless) {
    Runtime runtime;
    runtime.addSystem<AudioSystem>(false);
    SceneObject* o = nullptr;
    AudioSource* src = nullptr;
    {
        Runtime::BuildScope scope(runtime);
        o = runtime.createObject("speaker");
        src = o->addComponent<AudioSource>();
        src->setClip(tone(1.0f));
        src->setPlayOnAwake(true);
    }
    EXPECT_TRUE(src->isPlaying());
    for (int i = 0; i < 30; ++i) {
        runtime.frame(1.0f / 60.0f);
    }
    EXPECT_NEAR(src->time(), 0.5, 0.02) << "the headless output keeps the clip moving";
    o->setActive(false);
    EXPECT_FALSE(src->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(src->isPlaying());
    // Ninety frames add 1.5 s, more than the whole 1 s clip, so the end is reached whether
    // re-enabling resumed at 0.5 s or started over.
    for (int i = 0; i < 90; ++i) {
        runtime.frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(src->isPlaying()) << "a clip without loop ends";
}

TEST(AudioSourceTest, ListenerPauseSparesIgnorePauseSources) {
    Runtime runtime;
    auto& audio = runtime.addSystem<AudioSystem>(false);
    auto* a = runtime.createObject("a")->addComponent<AudioSource>();
    auto* b = runtime.createObject("b")->addComponent<AudioSource>();
    for (auto* s : {a, b}) {
        s->setClip(tone(2.0f));
        s->play();
    }
    b->setIgnoreListenerPause(true);
    // The pause is set through a static call, and the last check confirms that this runtime's
    // mixer sees it.
    AudioSystem::setListenerPaused(true);
    for (int i = 0; i < 30; ++i) {
        runtime.frame(1.0f / 60.0f);
    }
    EXPECT_NEAR(a->time(), 0.0, 1e-6);
    EXPECT_NEAR(b->time(), 0.5, 0.02);
    EXPECT_TRUE(audio.mixer().listenerPaused());
}

} // namespace
