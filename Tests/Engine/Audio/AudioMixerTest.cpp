/*
 * Runs the mixer block by block and compares its output and its reported state with values worked
 * out by hand or by a small reference model. Short helpers make clips whose samples reveal either
 * a position (ramps) or a level (constants), and many levels stay under the limiter's threshold so
 * that sums can be compared exactly. The fixture gives each of its tests a new mixer; the later
 * suites build their own to vary the pool limits, the block sizes and whether clips are rendered
 * or merely advanced. The last tests cover clip creation, including samples that are made on
 * demand.
 */
#include "Engine/Audio/AudioMixer.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace engine {
namespace {

// No rate is passed, so the clip gets the default of create(), 44100, which is also the rate the
// expected times are divided by.
AudioClipPtr monoClip(std::vector<float> samples, const char* name = "test") {
    return AudioClip::create(name, 1, std::move(samples));
}

// A ramp with no repeated neighbours, so any misplaced sample shows.
AudioClipPtr rampClip(std::size_t frames) {
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        // Values climb from -0.5 to about 0.49 and start over at frame 97. That stays below 0.8,
        // where the limiter begins to bend the signal, so samples can be expected back unchanged.
        samples[i] = -0.5f + static_cast<float>(i % 97) / 97.0f;
    }
    return monoClip(std::move(samples), "ramp");
}

// Each frame sounds alike, so the output tells which voices are in the sum but not where they are
// in their clips.
AudioClipPtr constantClip(float value, std::size_t frames) {
    return monoClip(std::vector<float>(frames, value));
}

class AudioMixerTest : public ::testing::Test {
protected:
    std::vector<float> render(std::size_t frames) {
        // Output is interleaved stereo: the left sample of frame f is at 2 * f and the right one
        // just after it.
        std::vector<float> out(frames * 2);
        mixer.mix(out.data(), frames);
        return out;
    }
    // Returns a source already started at the beginning of the clip; tests change volume or pitch
    // afterwards, which affects the next block rendered.
    SourceId playing(const AudioClipPtr& clip, bool loop = false) {
        const SourceId id = mixer.createSource();
        mixer.setClip(id, clip);
        mixer.setLoop(id, loop);
        mixer.play(id);
        return id;
    }

    // gtest constructs the fixture anew for each test, so no source or pause state leaks from one
    // to the next.
    AudioMixer mixer;
};

TEST_F(AudioMixerTest, SourceAndListenerVolumesScaleExactly) {
    struct Case {
        float source;
        float listener;
        float gain;
    };
    // Each volume is clamped to 0..1 before the two are multiplied: 1.7 acts as 1, -0.3 as 0, and
    // a listener at 2 cannot boost a source.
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
            // Exact equality is possible because the gains are 0, 1, 0.5 and 0.25, which scale a
            // float without rounding.
            ASSERT_EQ(out[2 * i], clip->sample(i, 0) * c.gain)
                << "source " << c.source << " listener " << c.listener;
            // A mono clip goes to both channels at full level, not split between them.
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
    // The two levels are different powers of two, so the sum shows which source sounds and adds up
    // without rounding.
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
    // The held source stays at the 100 frames it had before the pause, while the exempt one goes
    // on to 200.
    EXPECT_DOUBLE_EQ(mixer.time(game), 100.0 / 44100.0);
    EXPECT_DOUBLE_EQ(mixer.time(ui), 200.0 / 44100.0);

    // One-shots of a paused-listener source are frozen too.
    mixer.playOneShot(game, constantClip(0.25f, 10));
    // 50 frames would be enough to finish the 10-frame one-shot if it were not frozen.
    render(50);
    EXPECT_EQ(mixer.oneShotCount(game), 1u);

    mixer.setListenerPaused(false);
    const std::vector<float> resumed = render(10);
    // All three voices are back: 0.25 from the main clip, 0.25 from the one-shot held until now
    // and 0.125 from the other source make 0.625.
    EXPECT_EQ(resumed[0], 0.25f + 0.25f + 0.125f);
    EXPECT_DOUBLE_EQ(mixer.time(game), 110.0 / 44100.0);
}

TEST_F(AudioMixerTest, LoopWrapsWithoutSkippingOrRepeating) {
    const AudioClipPtr clip = rampClip(100);
    const SourceId id = playing(clip, true);
    const std::vector<float> out = render(250);
    for (std::size_t i = 0; i < 250; ++i) {
        // Output frames 100 and 200 must both play clip frame 0; the remaining 50 frames leave the
        // position at 50.
        ASSERT_EQ(out[2 * i], clip->sample(i % 100, 0)) << "frame " << i;
    }
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_DOUBLE_EQ(mixer.time(id), 50.0 / 44100.0);
}

TEST_F(AudioMixerTest, NonLoopEndsOnItsLastFrame) {
    const AudioClipPtr clip = rampClip(100);
    const SourceId id = playing(clip);
    // Stops one frame short of the end, so that the next single frame shows both the last sample
    // and the change of state.
    render(99);
    EXPECT_TRUE(mixer.isPlaying(id));
    const std::vector<float> last = render(1);
    EXPECT_EQ(last[0], clip->sample(99, 0));
    EXPECT_FALSE(mixer.isPlaying(id));
    // A clip that runs out rewinds to 0, just as stop() does, and does not stay at its end.
    EXPECT_EQ(mixer.time(id), 0.0);
    for (float s : render(20)) {
        ASSERT_EQ(s, 0.0f);
    }
}

TEST_F(AudioMixerTest, PitchChangesRateWithLinearInterpolation) {
    const AudioClipPtr clip = rampClip(1000);
    const SourceId fast = playing(clip);
    mixer.setPitch(fast, 2.0f);
    // After 499 frames at pitch 2 the position is 998, still inside the clip. One more frame plays
    // 998 and moves on to 1000, the end.
    const std::vector<float> out = render(499);
    for (std::size_t i = 0; i < 499; ++i) {
        ASSERT_EQ(out[2 * i], clip->sample(2 * i, 0));
    }
    EXPECT_TRUE(mixer.isPlaying(fast));
    render(1);
    EXPECT_FALSE(mixer.isPlaying(fast)); // 1000 frames in 500

    AudioMixer half;
    const SourceId slow = half.createSource();
    // At half speed the positions are 0, 0.5, 1 and 1.5, so the output is 0.2, the midpoint 0.4,
    // 0.6, and then 0.3 halfway down to 0.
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
    // The last argument is the one-shot's own scale, applied on top of the source's volume.
    mixer.playOneShot(id, constantClip(0.5f, 10), 0.5f);
    EXPECT_EQ(mixer.oneShotCount(id), 1u);

    std::vector<float> out = render(20);
    EXPECT_EQ(out[0], 0.125f + 0.125f); // 0.25 * 0.5 and 0.5 * 0.5 * 0.5
    // Frame 9 is the last of the 10-frame one-shot; from frame 10 on the looping clip is alone at
    // 0.125.
    EXPECT_EQ(out[2 * 9], 0.25f);
    EXPECT_EQ(out[2 * 10], 0.125f);
    EXPECT_EQ(mixer.oneShotCount(id), 0u);

    // A one-shot needs no main clip and outlives a main clip that ends.
    const SourceId bare = mixer.createSource();
    mixer.playOneShot(bare, constantClip(0.1f, 100));
    // isPlaying() speaks for the main clip alone; one-shots are asked for by count.
    EXPECT_FALSE(mixer.isPlaying(bare));
    EXPECT_EQ(mixer.oneShotCount(bare), 1u);

    // pause() holds one-shots, stop() ends them.
    mixer.pause(bare);
    // Longer than the 100 frames of the one-shot, so it would have ended if pause() did not hold
    // it.
    render(200);
    EXPECT_EQ(mixer.oneShotCount(bare), 1u);
    mixer.unpause(bare);
    mixer.stop(bare);
    EXPECT_EQ(mixer.oneShotCount(bare), 0u);

    LogCapture log;
    // A null clip brings a warning and no crash.
    mixer.playOneShot(id, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "playOneShot was called without a clip"));
}

TEST_F(AudioMixerTest, TransportRules) {
    const AudioClipPtr clip = rampClip(1000);
    const SourceId id = playing(clip);
    render(100);

    mixer.pause(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    // Rendering while paused must not move the position, which is why the resumed source is still
    // at 100.
    render(100);
    mixer.play(id); // resumes
    EXPECT_DOUBLE_EQ(mixer.time(id), 100.0 / 44100.0);

    // The same call has two meanings: it resumes a paused source but takes a playing one back to
    // the start.
    mixer.play(id); // restarts a playing source
    EXPECT_EQ(mixer.time(id), 0.0);

    render(10);
    mixer.stop(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(mixer.time(id), 0.0);

    mixer.setTime(id, 500.0 / 44100.0);
    mixer.play(id); // a stopped source starts where setTime put it
    EXPECT_EQ(render(1)[0], clip->sample(500, 0));

    // The position belongs to the old clip, so it has to be cleared along with the playing state.
    mixer.setClip(id, rampClip(10)); // a new clip stops the old one
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(mixer.time(id), 0.0);

    const SourceId empty = mixer.createSource();
    // Playing a source without a clip leaves it stopped.
    mixer.play(empty);
    EXPECT_FALSE(mixer.isPlaying(empty));
}

TEST_F(AudioMixerTest, FullPoolsStealTheOldestOneShotAndRefuseSources) {
    // The first limit is the number of sources, the second the number of one-shots shared by all
    // of them.
    AudioMixer small(AudioMixer::Limits{2, 2});
    const SourceId a = small.createSource();
    const SourceId b = small.createSource();
    small.playOneShot(a, constantClip(0.1f, 100));
    small.playOneShot(b, constantClip(0.2f, 100));
    // The pool is shared, so a new one-shot on one source can end the oldest one of another.
    small.playOneShot(b, constantClip(0.3f, 100)); // takes the 0.1 voice of a
    EXPECT_EQ(small.activeOneShots(), 2u);
    EXPECT_EQ(small.oneShotCount(a), 0u);
    std::vector<float> out(2);
    small.mix(out.data(), 1);
    // 0.2 and 0.3 are left. Had the newest been refused instead, the sum would be 0.3.
    EXPECT_FLOAT_EQ(out[0], 0.5f);

    LogCapture log;
    // A full source pool is handled differently from a full one-shot pool: nothing is stolen, and
    // the caller gets a handle that tests false.
    EXPECT_FALSE(small.createSource());
    EXPECT_TRUE(log.contains(LogLevel::Error, "all 2 sources are in use"));
}

TEST_F(AudioMixerTest, DestroyedHandlesStayDead) {
    const SourceId id = playing(constantClip(0.25f, 100));
    mixer.playOneShot(id, constantClip(0.25f, 100));
    mixer.destroySource(id);
    EXPECT_FALSE(mixer.isValid(id));
    // The one-shot goes with its source and does not play on without an owner.
    EXPECT_EQ(mixer.activeOneShots(), 0u);
    EXPECT_EQ(mixer.sourceCount(), 0u);

    const SourceId reused = mixer.createSource();
    // The slot is used again, yet the handles compare unequal, so an old handle cannot reach the
    // new source. Setters on it do nothing and volume() gives 0.
    EXPECT_EQ(reused.index, id.index);
    EXPECT_NE(reused, id);
    mixer.setVolume(id, 0.3f); // ignored: names the old source
    EXPECT_EQ(mixer.volume(reused), 1.0f);
    EXPECT_EQ(mixer.volume(id), 0.0f);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_FALSE(mixer.isValid(SourceId{}));
}

TEST_F(AudioMixerTest, LoudSumsAreLimitedIntoRange) {
    // Eight voices, of which two are negative, add up to 4 * 0.9 = 3.6, far beyond the range the
    // output may have.
    for (int i = 0; i < 4; ++i) {
        playing(constantClip(i % 2 ? 0.9f : -0.9f, 10));
        playing(constantClip(0.9f, 10));
    }
    for (float s : render(10)) {
        ASSERT_GT(s, 0.8f);
        ASSERT_LE(s, 1.0f);
    }
}

TEST_F(AudioMixerTest, LimiterFollowsItsCurveAcrossBlocks) {
    // Loud and quiet samples of both signs scattered over several of the limiter's blocks, each
    // channel on its own; near the end a single peak on the very last sample.
    std::vector<float> samples(2 * 302);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // There are 604 samples. Up to index 563 loud ones are scattered by the two remainders;
        // after that just the last one, 603, is loud, so a block with a single peak at its very
        // end is covered.
        const bool loud = i + 40 < samples.size() ? (i % 7 == 0 || i % 11 == 3) : i + 1 == samples.size();
        // Loud magnitudes go from 0.85 to 1.495, on both sides of full scale.
        const float magnitude = loud ? 0.85f + 0.005f * static_cast<float>(i % 130) : 0.3f;
        // The sign flips from frame to frame, so both channels of a frame share it.
        samples[i] = (i / 2) % 2 ? -magnitude : magnitude;
    }
    playing(AudioClip::create("peaks", 2, samples));
    const std::vector<float> out = render(samples.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float x = samples[i];
        // Up to 0.8 the signal passes untouched; above that it bends towards 1 without a step. An
        // input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952.
        const float expected = std::fabs(x) <= 0.8f
                                   ? x
                                   : std::copysign(0.8f + 0.2f * std::tanh((std::fabs(x) - 0.8f) / 0.2f), x);
        ASSERT_FLOAT_EQ(out[i], expected) << "sample " << i;
    }
}

// Mixed output against the definition: frame k plays the clip at start + k * pitch (wrapped by
// the clip length when looping), interpolated linearly towards the next frame (the first one
// when looping, else the last one held). Pitches are exact binary fractions, so positions are
// exact and the cases cover the whole-frame and interpolating paths, clips shorter than a step,
// wraps and ends inside a block, and blocks cut at odd places.
TEST(AudioMixerRenderTest, VoicesFollowPositionAndInterpolation) {
    struct Case {
        int channels;
        float pitch;
        bool loop;
        std::size_t clipFrames;
        double startFrame;
    };
    const Case cases[] = {
        {1, 1.0f, true, 10, 0.0},    {2, 1.0f, true, 100, 0.0},  {1, 2.0f, false, 301, 0.0},
        {1, 0.75f, true, 10, 0.0},   {2, 0.75f, false, 50, 0.0}, {1, 1.25f, true, 3, 0.0},
        {2, 3.0f, true, 2, 0.0},     {1, 0.5f, false, 40, 7.5},  {1, 1.0f, true, 25, 0.5},
        {2, 1.0f, false, 1000, 3.0}, {1, 4.0f, true, 1, 0.0},    {2, 0.125f, true, 4, 1.0},
    };
    // 323 frames in all, cut unevenly so that wraps and ends do not fall on the edges of the
    // calls.
    const std::size_t pieces[] = {1, 17, 5, 300};
    for (const Case& c : cases) {
        std::vector<float> samples(c.clipFrames * static_cast<std::size_t>(c.channels));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Neighbouring samples differ by 37/101 or 64/101, so a wrong frame or a wrong weight
            // shows clearly.
            samples[i] = -0.5f + static_cast<float>((i * 37) % 101) / 101.0f;
        }
        const AudioClipPtr clip = AudioClip::create("case", c.channels, samples);
        AudioMixer mixer;
        const SourceId id = mixer.createSource();
        mixer.setClip(id, clip);
        mixer.setLoop(id, c.loop);
        mixer.setPitch(id, c.pitch);
        // setTime() takes seconds, so the frame is divided by the rate; 7.5 starts halfway between
        // two frames.
        mixer.setTime(id, c.startFrame / 44100.0);
        mixer.play(id);
        std::vector<float> out;
        for (std::size_t piece : pieces) {
            std::vector<float> part(2 * piece);
            mixer.mix(part.data(), piece);
            out.insert(out.end(), part.begin(), part.end());
        }

        // Filled with zeros, so whatever follows the end of a clip that does not loop is expected
        // to be silence.
        std::vector<float> expected(out.size(), 0.0f);
        const auto length = static_cast<double>(c.clipFrames);
        double position = c.startFrame;
        bool ended = false;
        for (std::size_t f = 0; f < out.size() / 2 && !ended; ++f) {
            const auto i0 = static_cast<std::size_t>(position);
            const std::size_t i1 = i0 + 1 < c.clipFrames ? i0 + 1 : (c.loop ? 0 : c.clipFrames - 1);
            const auto t = static_cast<float>(position - static_cast<double>(i0));
            for (int channel = 0; channel < 2; ++channel) {
                const int from = c.channels == 2 ? channel : 0;
                const float a = clip->sample(i0, from);
                expected[2 * f + static_cast<std::size_t>(channel)] = a + (clip->sample(i1, from) - a) * t;
            }
            position += c.pitch;
            // fmod and not a single subtraction, because a step can pass the end by more than one
            // length: at pitch 4 a one-frame clip goes from 0 to 4 and back to 0.
            if (position >= length) {
                ended = !c.loop;
                position = std::fmod(position, length);
            }
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            ASSERT_NEAR(out[i], expected[i], 1e-6f)
                << "channels " << c.channels << " pitch " << c.pitch << " loop " << c.loop << " clip "
                << c.clipFrames << " sample " << i;
        }
        EXPECT_EQ(mixer.isPlaying(id), !ended);
    }
}

TEST(AudioMixerRenderTest, VoicesInHighSlotsStillSound) {
    AudioMixer mixer(AudioMixer::Limits{6, 4});
    std::vector<SourceId> ids;
    for (int i = 0; i < 6; ++i) {
        ids.push_back(mixer.createSource());
    }
    // Leaves just the sixth source alive, so the mixer has to look past five free slots to find
    // it.
    for (int i = 0; i < 5; ++i) {
        mixer.destroySource(ids[static_cast<std::size_t>(i)]);
    }
    const SourceId last = ids.back();
    mixer.setClip(last, constantClip(0.25f, 100));
    mixer.play(last);
    // Three short one-shots take the low voices; the long one lands above them and outlives them.
    for (int i = 0; i < 3; ++i) {
        mixer.playOneShot(last, constantClip(0.125f, 10));
    }
    mixer.playOneShot(last, constantClip(0.0625f, 50));
    std::vector<float> out(2 * 20);
    mixer.mix(out.data(), 20);
    // The sum is 0.6875, below the limiter's threshold, and made of powers of two, so it can be
    // compared exactly.
    EXPECT_EQ(out[0], 0.25f + 3 * 0.125f + 0.0625f);
    // Frame 15 lies beyond the 10-frame one-shots, which leaves the main clip and the long
    // one-shot.
    EXPECT_EQ(out[2 * 15], 0.25f + 0.0625f);
    EXPECT_EQ(mixer.oneShotCount(last), 1u);
    EXPECT_DOUBLE_EQ(mixer.time(last), 20.0 / 44100.0);
}

// Mixers given the same calls, one rendering, one only advancing and one advancing in uneven
// pieces, must agree on everything a caller can observe after every step (playing, paused,
// position, one-shots sounding, frames mixed) and then render the same samples.
TEST(AudioMixerAdvanceTest, AdvancingMatchesRenderingStepForStep) {
    // Eight sources are exactly what the voices below need; three one-shot voices are shared by
    // all of them.
    const AudioMixer::Limits limits{8, 3};
    AudioMixer mixers[3] = {AudioMixer(limits), AudioMixer(limits), AudioMixer(limits)};
    // Makes the same call on the three mixers in turn, which keeps their histories identical.
    auto each = [&](const auto& call) {
        for (AudioMixer& mixer : mixers) {
            call(mixer);
        }
    };
    auto ramp = [](int channels, std::size_t frames, int rate) {
        std::vector<float> samples(frames * static_cast<std::size_t>(channels));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = -0.25f + static_cast<float>(i % 89) / 178.0f;
        }
        return AudioClip::create("ramp", channels, std::move(samples), rate);
    };
    struct Voice {
        AudioClipPtr clip;
        float pitch;
        float volume;
        bool loop;
    };
    const Voice voices[] = {
        {ramp(1, 100, 44100), 1.3222f, 1.0f, true}, // loop shorter than most blocks
        {ramp(2, 5000, 44100), 1.0f, 0.5f, true},   // the music
        {ramp(1, 3000, 44100), 0.87f, 1.0f, false}, // ends inside a block
        {ramp(1, 20000, 48000), 0.5f, 1.0f, false}, // another clip rate
        {ramp(2, 7, 22050), 4.0f, 1.0f, true},      // several wraps per block
        {ramp(1, 1, 44100), 3.7f, 1.0f, true},      // a step longer than the clip
        {ramp(1, 4000, 44100), 1.1f, 0.0f, true},   // silent, time still passes
        {ramp(1, 4000, 44100), 0.0f, 1.0f, false},  // held
    };
    std::vector<SourceId> ids;
    for (const Voice& voice : voices) {
        SourceId id;
        // One id is kept though three mixers hand one out: given equal calls they return equal
        // handles, so the last one is valid for all.
        each([&](AudioMixer& mixer) {
            id = mixer.createSource();
            mixer.setClip(id, voice.clip);
            mixer.setPitch(id, voice.pitch);
            mixer.setVolume(id, voice.volume);
            mixer.setLoop(id, voice.loop);
            mixer.play(id);
        });
        ids.push_back(id);
    }
    const AudioClipPtr shot = ramp(1, 900, 44100);
    const AudioClipPtr shortShot = ramp(2, 40, 32000);
    const std::size_t blocks[] = {735, 1, 7, 1024, 64, 3, 512, 2000, 735};

    // Sized for the largest block, 2000 stereo frames.
    std::vector<float> scratch(2 * 2000);
    // The remainders use different periods, so the events keep meeting other block lengths as the
    // steps go on.
    for (int step = 0; step < 240; ++step) {
        each([&](AudioMixer& mixer) {
            if (step % 9 == 2) {
                mixer.playOneShot(ids[static_cast<std::size_t>(step % 3)], step % 2 ? shot : shortShot, 0.7f);
            }
            if (step % 37 == 5) {
                mixer.play(ids[2]); // restarts or starts again once ended
            }
            if (step % 41 == 20) {
                mixer.pause(ids[0]);
            }
            if (step % 41 == 30) {
                mixer.play(ids[0]); // resumes
            }
            // From step 60 until step 75 the listener is paused and, of the sources, just the
            // second goes on.
            if (step == 60) {
                mixer.setIgnoreListenerPause(ids[1], true);
                mixer.setListenerPaused(true);
            }
            if (step == 75) {
                mixer.setListenerPaused(false);
            }
            if (step % 23 == 11) {
                mixer.setPitch(ids[0], 0.5f + 0.01f * static_cast<float>(step % 97));
                mixer.setTime(ids[3], 0.001 * step);
            }
            if (step == 238) {
                // Steps 238 and 239 take 64 and 3 frames, so this 900-frame one-shot is still
                // sounding when the loop ends, as the check after it needs.
                mixer.playOneShot(ids[0], shot);
            }
            if (step == 150) {
                mixer.stop(ids[1]);
                mixer.setLoop(ids[3], true);
                mixer.play(ids[3]);
            }
        });
        const std::size_t frames = blocks[static_cast<std::size_t>(step) % std::size(blocks)];
        mixers[0].mix(scratch.data(), frames);
        mixers[1].advance(frames);
        // A block of 735 becomes 245 and 490; a block of 1 becomes 0 and 1, so advancing by
        // nothing is covered too.
        mixers[2].advance(frames / 3);
        mixers[2].advance(frames - frames / 3);

        for (int m = 1; m < 3; ++m) {
            const AudioMixer& other = mixers[m];
            ASSERT_EQ(other.framesMixed(), mixers[0].framesMixed());
            ASSERT_EQ(other.activeOneShots(), mixers[0].activeOneShots()) << "step " << step;
            for (std::size_t v = 0; v < ids.size(); ++v) {
                ASSERT_EQ(other.isPlaying(ids[v]), mixers[0].isPlaying(ids[v]))
                    << "step " << step << " voice " << v;
                ASSERT_EQ(other.isPaused(ids[v]), mixers[0].isPaused(ids[v]))
                    << "step " << step << " voice " << v;
                // Times are compared exactly: advancing in two pieces must arrive at the very same
                // position as one rendered block, with no rounding drift.
                ASSERT_EQ(other.time(ids[v]), mixers[0].time(ids[v])) << "step " << step << " voice " << v;
                ASSERT_EQ(other.oneShotCount(ids[v]), mixers[0].oneShotCount(ids[v]))
                    << "step " << step << " voice " << v;
            }
        }
    }
    // The script has let sounds end, loop and be frozen; some must still be sounding for the
    // comparison of what they render next to mean anything.
    EXPECT_TRUE(mixers[0].isPlaying(ids[0]));
    // Its last start is at step 227. 3000 frames at pitch 0.87 last about 3449 output frames, and
    // steps 227 to 232 already supply 3610.
    EXPECT_FALSE(mixers[0].isPlaying(ids[2]));
    EXPECT_GT(mixers[0].activeOneShots(), 0u);
    std::vector<std::vector<float>> next(3, std::vector<float>(2 * 1500));
    for (int m = 0; m < 3; ++m) {
        mixers[m].mix(next[static_cast<std::size_t>(m)].data(), 1500);
    }
    // Equal state could still hide a different position inside a voice, so the next 1500 frames
    // must match sample for sample.
    EXPECT_EQ(next[1], next[0]);
    EXPECT_EQ(next[2], next[0]);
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
        // A new capture for each case, so that a message from an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_EQ(AudioClip::create("bad", c.channels, c.samples, c.rate), nullptr);
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message)) << c.message;
    }
    // 88200 samples in two channels are 44100 frames, one second at the default rate.
    const AudioClipPtr good = AudioClip::create("good", 2, std::vector<float>(88200, 0.0f));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->frames(), 44100u);
    EXPECT_DOUBLE_EQ(good->length(), 1.0);
}

TEST(AudioClipTest, DeferredClipMakesItsSamplesOnFirstNeedOnly) {
    // Atomic because a clip's samples may also be made on a background thread.
    std::atomic<int> made{0};
    const AudioClipPtr clip = AudioClip::createDeferred("later", 2, 4, [&made] {
        ++made;
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 4u);
    EXPECT_FALSE(clip->ready());

    // Advancing (a headless output) needs only the length.
    AudioMixer mixer;
    const SourceId id = mixer.createSource();
    mixer.setClip(id, clip);
    mixer.play(id);
    mixer.advance(2);
    // The frame count was declared at creation, so the position can move without running the
    // function.
    EXPECT_EQ(made, 0);

    // Frame 3 of channel 1 is interleaved sample 3 * 2 + 1 = 7, the last value, and reading it is
    // what triggers the work.
    EXPECT_FLOAT_EQ(clip->sample(3, 1), 0.8f);
    EXPECT_TRUE(clip->ready());
    clip->samples();
    clip->prepareInBackground(); // ready: nothing to do
    EXPECT_EQ(made, 1);
}

TEST(AudioClipTest, DeferredClipWithWrongSamplesStaysSilentAtItsLength) {
    struct Case {
        int channels;
        std::vector<float> samples;
        const char* message;
    };
    // Three frames are declared below. The cases are too few frames, a count that two channels
    // cannot share evenly, and a value that is not finite.
    const Case cases[] = {
        {1, {0.5f, 0.5f}, "was made with 2 frames instead of 3"},
        {2, {0.5f, 0.5f, 0.5f}, "not a whole number"},
        {1, {0.5f, INFINITY, 0.5f}, "non-finite sample at index 1"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const AudioClipPtr clip = AudioClip::createDeferred("odd", c.channels, 3, [&c] { return c.samples; });
        // Creation cannot know what the function will return, so the clip exists and the error
        // comes when its samples are first needed.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->samples().size(), 3u * static_cast<std::size_t>(c.channels)) << c.message;
        // The first sample supplied is 0.5 in each case, so a zero here means that the whole clip
        // was replaced by silence and not just the bad part.
        EXPECT_EQ(clip->sample(0, 0), 0.0f) << c.message;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.message)) << c.message;
    }
    LogCapture log;
    // The channel count is known at once, so this mistake is refused at creation, as with
    // create().
    EXPECT_EQ(AudioClip::createDeferred("bad", 3, 3, [] { return std::vector<float>(9, 0.0f); }), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "3 channels"));
}

// A live output does not wait for a clip being made: the voice moves on silently meanwhile,
// and once the background work is done it sounds where it has got to.
TEST(AudioClipTest, MixerThatDoesNotWaitMakesClipsInTheBackground) {
    std::vector<float> ramp(1000);
    for (std::size_t i = 0; i < ramp.size(); ++i) {
        // The value is the frame index over 1000, so a sample tells where the voice is.
        ramp[i] = static_cast<float>(i) / 1000.0f;
    }
    // Captured by copy, so the work on another thread does not depend on this test's vector.
    const AudioClipPtr clip = AudioClip::createDeferred("bg", 1, ramp.size(), [ramp] { return ramp; });
    AudioMixer mixer;
    mixer.setWaitForClips(false);
    const SourceId id = mixer.createSource();
    mixer.setClip(id, clip); // starts the work
    mixer.play(id);
    // Waits in steps of at least 1 ms and gives up after 2000 of them, so a clip that is never
    // made fails the test and does not hang it.
    for (int i = 0; i < 2000 && !clip->ready(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(clip->ready());
    std::vector<float> out(2 * 10);
    mixer.mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[2 * 5], ramp[5]);

    const AudioClipPtr slow = AudioClip::createDeferred("slow", 1, 1000, [ramp] {
        // The delay keeps the clip unfinished while the next block is mixed.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return ramp;
    });
    const SourceId other = mixer.createSource();
    mixer.setClip(other, slow);
    mixer.play(other);
    mixer.mix(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], ramp[10]); // the first voice sounds on, the slow one is being made
    // The silent voice has still moved 10 frames, so it would come in at the right place once its
    // samples exist.
    EXPECT_EQ(mixer.time(other), 10.0 / 44100.0);
}

} // namespace
} // namespace engine
