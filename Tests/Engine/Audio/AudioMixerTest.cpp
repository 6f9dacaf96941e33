#include "Engine/Audio/AudioMixer.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

AudioClipPtr monoClip(std::vector<float> samples, const char* name = "test") {
    return AudioClip::create(name, 1, std::move(samples));
}

// A ramp with no repeated neighbours, so any misplaced sample shows.
AudioClipPtr rampClip(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = -0.5f + static_cast<float>(i % 97) / 97.0f;
    }
    return monoClip(std::move(samples), "ramp");
}

AudioClipPtr constantClip(float value, std::size_t frames) {
    return monoClip(std::vector<float>(frames, value));
}

class AudioMixerTest : public ::testing::Test {
protected:
    std::vector<float> render(std::size_t frames) {
        std::vector<float> out(frames * 2);
        mixer.mix(out.data(), frames);
        return out;
    }
    SourceId playing(const AudioClipPtr& clip, bool loop = false) {
        const SourceId id = mixer.createSource();
        mixer.setClip(id, clip);
        mixer.setLoop(id, loop);
        mixer.play(id);
        return id;
    }

    AudioMixer mixer;
};

TEST_F(AudioMixerTest, SourceAndListenerVolumesScaleExactly) {
    struct Case {
        float source;
        float listener;
        float gain;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 0.5f}, {1.0f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.25f},
        {0.0f, 1.0f, 0.0f}, {1.7f, 1.0f, 1.0f}, {-0.3f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f},
    };
    const AudioClipPtr clip = rampClip(300);
    for (const Case& c : cases) {
        AudioMixer fresh;
        const SourceId id = fresh.createSource();
        fresh.setClip(id, clip);
        fresh.setVolume(id, c.source);
        fresh.setListenerVolume(c.listener);
        fresh.play(id);
        std::vector<float> out(600);
        fresh.mix(out.data(), 300);
        for (std::size_t i = 0; i < 300; ++i) {
            ASSERT_EQ(out[2 * i], clip->sample(i, 0) * c.gain)
                << "source " << c.source << " listener " << c.listener;
            ASSERT_EQ(out[2 * i + 1], out[2 * i]);
        }
    }
}

TEST_F(AudioMixerTest, StereoClipKeepsItsChannels) {
    const AudioClipPtr clip = AudioClip::create("stereo", 2, {0.1f, -0.2f, 0.3f, -0.4f});
    playing(clip);
    const std::vector<float> out = render(2);
    EXPECT_EQ(out, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f}));
}

TEST_F(AudioMixerTest, PausedListenerFreezesAllButIgnorePauseSources) {
    const SourceId game = playing(constantClip(0.25f, 1000));
    const SourceId ui = playing(constantClip(0.125f, 1000));
    mixer.setIgnoreListenerPause(ui, true);
    render(100);

    mixer.setListenerPaused(true);
    const std::vector<float> paused = render(100);
    for (float s : paused) {
        ASSERT_EQ(s, 0.125f);
    }
    EXPECT_TRUE(mixer.isPlaying(game)); // held, not stopped
    EXPECT_DOUBLE_EQ(mixer.time(game), 100.0 / 44100.0);
    EXPECT_DOUBLE_EQ(mixer.time(ui), 200.0 / 44100.0);

    // One-shots of a paused-listener source are frozen too.
    mixer.playOneShot(game, constantClip(0.25f, 10));
    render(50);
    EXPECT_EQ(mixer.oneShotCount(game), 1u);

    mixer.setListenerPaused(false);
    const std::vector<float> resumed = render(10);
    EXPECT_EQ(resumed[0], 0.25f + 0.25f + 0.125f);
    EXPECT_DOUBLE_EQ(mixer.time(game), 110.0 / 44100.0);
}

TEST_F(AudioMixerTest, LoopWrapsWithoutSkippingOrRepeating) {
    const AudioClipPtr clip = rampClip(100);
    const SourceId id = playing(clip, true);
    const std::vector<float> out = render(250);
    for (std::size_t i = 0; i < 250; ++i) {
        ASSERT_EQ(out[2 * i], clip->sample(i % 100, 0)) << "frame " << i;
    }
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_DOUBLE_EQ(mixer.time(id), 50.0 / 44100.0);
}

TEST_F(AudioMixerTest, NonLoopEndsOnItsLastFrame) {
    const AudioClipPtr clip = rampClip(100);
    const SourceId id = playing(clip);
    render(99);
    EXPECT_TRUE(mixer.isPlaying(id));
    const std::vector<float> last = render(1);
    EXPECT_EQ(last[0], clip->sample(99, 0));
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(mixer.time(id), 0.0);
    for (float s : render(20)) {
        ASSERT_EQ(s, 0.0f);
    }
}

TEST_F(AudioMixerTest, PitchChangesRateWithLinearInterpolation) {
    const AudioClipPtr clip = rampClip(1000);
    const SourceId fast = playing(clip);
    mixer.setPitch(fast, 2.0f);
    const std::vector<float> out = render(499);
    for (std::size_t i = 0; i < 499; ++i) {
        ASSERT_EQ(out[2 * i], clip->sample(2 * i, 0));
    }
    EXPECT_TRUE(mixer.isPlaying(fast));
    render(1);
    EXPECT_FALSE(mixer.isPlaying(fast)); // 1000 frames in 500

    AudioMixer half;
    const SourceId slow = half.createSource();
    const AudioClipPtr pair = monoClip({0.2f, 0.6f, 0.0f});
    half.setClip(slow, pair);
    half.setPitch(slow, 0.5f);
    half.play(slow);
    std::vector<float> interpolated(8);
    half.mix(interpolated.data(), 4);
    EXPECT_FLOAT_EQ(interpolated[0], 0.2f);
    EXPECT_FLOAT_EQ(interpolated[2], 0.4f);
    EXPECT_FLOAT_EQ(interpolated[4], 0.6f);
    EXPECT_FLOAT_EQ(interpolated[6], 0.3f);
}

TEST_F(AudioMixerTest, OneShotsLayerOnTopAndFollowTheSource) {
    const SourceId id = playing(constantClip(0.25f, 1000), true);
    mixer.setVolume(id, 0.5f);
    mixer.playOneShot(id, constantClip(0.5f, 10), 0.5f);
    EXPECT_EQ(mixer.oneShotCount(id), 1u);

    std::vector<float> out = render(20);
    EXPECT_EQ(out[0], 0.125f + 0.125f); // 0.25 * 0.5 and 0.5 * 0.5 * 0.5
    EXPECT_EQ(out[2 * 9], 0.25f);
    EXPECT_EQ(out[2 * 10], 0.125f);
    EXPECT_EQ(mixer.oneShotCount(id), 0u);

    // A one-shot needs no main clip and outlives a main clip that ends.
    const SourceId bare = mixer.createSource();
    mixer.playOneShot(bare, constantClip(0.1f, 100));
    EXPECT_FALSE(mixer.isPlaying(bare));
    EXPECT_EQ(mixer.oneShotCount(bare), 1u);

    // pause() holds one-shots, stop() ends them.
    mixer.pause(bare);
    render(200);
    EXPECT_EQ(mixer.oneShotCount(bare), 1u);
    mixer.unpause(bare);
    mixer.stop(bare);
    EXPECT_EQ(mixer.oneShotCount(bare), 0u);

    LogCapture log;
    mixer.playOneShot(id, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "playOneShot was called without a clip"));
}

TEST_F(AudioMixerTest, TransportRules) {
    const AudioClipPtr clip = rampClip(1000);
    const SourceId id = playing(clip);
    render(100);

    mixer.pause(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    render(100);
    mixer.play(id); // resumes
    EXPECT_DOUBLE_EQ(mixer.time(id), 100.0 / 44100.0);

    mixer.play(id); // restarts a playing source
    EXPECT_EQ(mixer.time(id), 0.0);

    render(10);
    mixer.stop(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(mixer.time(id), 0.0);

    mixer.setTime(id, 500.0 / 44100.0);
    mixer.play(id); // a stopped source starts where setTime put it
    EXPECT_EQ(render(1)[0], clip->sample(500, 0));

    mixer.setClip(id, rampClip(10)); // a new clip stops the old one
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(mixer.time(id), 0.0);

    const SourceId empty = mixer.createSource();
    mixer.play(empty);
    EXPECT_FALSE(mixer.isPlaying(empty));
}

TEST_F(AudioMixerTest, FullPoolsStealTheOldestOneShotAndRefuseSources) {
    AudioMixer small(AudioMixer::Limits{2, 2});
    const SourceId a = small.createSource();
    const SourceId b = small.createSource();
    small.playOneShot(a, constantClip(0.1f, 100));
    small.playOneShot(b, constantClip(0.2f, 100));
    small.playOneShot(b, constantClip(0.3f, 100)); // takes the 0.1 voice of a
    EXPECT_EQ(small.activeOneShots(), 2u);
    EXPECT_EQ(small.oneShotCount(a), 0u);
    std::vector<float> out(2);
    small.mix(out.data(), 1);
    EXPECT_FLOAT_EQ(out[0], 0.5f);

    LogCapture log;
    EXPECT_FALSE(small.createSource());
    EXPECT_TRUE(log.contains(LogLevel::Error, "all 2 sources are in use"));
}

TEST_F(AudioMixerTest, DestroyedHandlesStayDead) {
    const SourceId id = playing(constantClip(0.25f, 100));
    mixer.playOneShot(id, constantClip(0.25f, 100));
    mixer.destroySource(id);
    EXPECT_FALSE(mixer.isValid(id));
    EXPECT_EQ(mixer.activeOneShots(), 0u);
    EXPECT_EQ(mixer.sourceCount(), 0u);

    const SourceId reused = mixer.createSource();
    EXPECT_EQ(reused.index, id.index);
    EXPECT_NE(reused, id);
    mixer.setVolume(id, 0.3f); // ignored: names the old source
    EXPECT_EQ(mixer.volume(reused), 1.0f);
    EXPECT_EQ(mixer.volume(id), 0.0f);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_FALSE(mixer.isValid(SourceId{}));
}

TEST_F(AudioMixerTest, LoudSumsAreLimitedIntoRange) {
    for (int i = 0; i < 4; ++i) {
        playing(constantClip(i % 2 ? 0.9f : -0.9f, 10));
        playing(constantClip(0.9f, 10));
    }
    for (float s : render(10)) {
        ASSERT_GT(s, 0.8f);
        ASSERT_LE(s, 1.0f);
    }
}

TEST(AudioClipTest, RejectsMalformedInput) {
    struct Case {
        int channels;
        std::vector<float> samples;
        int rate;
        const char* message;
    };
    const Case cases[] = {
        {3, {0.0f, 0.0f, 0.0f}, 44100, "3 channels"},
        {2, {0.0f, 0.0f, 0.0f}, 44100, "not a whole number"},
        {1, {0.0f, NAN}, 44100, "non-finite sample at index 1"},
        {1, {0.0f}, 100, "unsupported sample rate"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(AudioClip::create("bad", c.channels, c.samples, c.rate), nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message)) << c.message;
    }
    const AudioClipPtr good = AudioClip::create("good", 2, std::vector<float>(88200, 0.0f));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->frames(), 44100u);
    EXPECT_DOUBLE_EQ(good->length(), 1.0);
}

} // namespace
} // namespace engine
