/*
 * Checks the synthesized clips by listening to their samples as numbers: finite, within [-1, 1],
 * loud enough to hear, and free of a jump at the loop point or at either end. A clip is first
 * handed out without samples; asking for samples() runs the synthesis. Most checks share one
 * generator, so the test that expects clips not to be ready has to come before the one that
 * compares samples. Caching and determinism are checked on fresh generators instead.
 */
#include "Content/Audio/ProceduralAudio.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace velkora {
namespace {

// The sizes are compared first because the three-iterator std::equal would read past the end of a
// shorter second clip.
bool sameSamples(const engine::AudioClip& a, const engine::AudioClip& b) {
    return a.samples().size() == b.samples().size() &&
           std::equal(a.samples().begin(), a.samples().end(), b.samples().begin());
}

// One generator for the whole suite: synthesis runs once per clip.
class ProceduralAudioTest : public ::testing::Test {
protected:
    // The function-local static outlives the fixture object that gtest makes for each test, so
    // synthesized clips carry over from one test to the next.
    static ProceduralAudio& audio() {
        static ProceduralAudio shared;
        return shared;
    }
};

TEST_F(ProceduralAudioTest, EveryClipIsPlayableAndClickFree) {
    for (const ProceduralAudio::ClipInfo& info : ProceduralAudio::catalogue()) {
        SCOPED_TRACE(std::string(info.name));
        const engine::AudioClipPtr clip = audio().clip(info.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->ready()) << "synthesized before anything needed its samples";
        EXPECT_EQ(clip->name(), info.name);
        EXPECT_EQ(clip->sampleRate(), 44100);
        ASSERT_GT(clip->frames(), 100u);

        // Capture starts before samples() is called, since that call does the synthesis and logs
        // its errors.
        engine::LogCapture log;
        const auto samples = clip->samples();
        EXPECT_FALSE(log.contains(engine::LogLevel::Error, ""))
            << "the synthesis does not give the length declared";
        float peak = 0.0f;
        for (float s : samples) {
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::fabs(s), 1.0f);
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.1f); // audible, not silence

        const std::size_t last = clip->frames() - 1;
        for (int c = 0; c < clip->channels(); ++c) {
            if (info.loop) {
                // The step across the loop point must look like any other step of the clip.
                double meanStep = 0.0;
                for (std::size_t f = 0; f < last; ++f) {
                    meanStep += std::fabs(clip->sample(f + 1, c) - clip->sample(f, c));
                }
                // A clip of n frames has n - 1 steps, which is last; the frame count asserted
                // above keeps it from being zero.
                meanStep /= static_cast<double>(last);
                // With a mean step of 0.01 the jump from the last frame to the first may be at
                // most 0.040001. The small constant leaves room for rounding in a nearly flat
                // channel.
                EXPECT_LE(std::fabs(clip->sample(0, c) - clip->sample(last, c)), 4.0 * meanStep + 1e-6);
            } else {
                // A one-shot begins and ends next to silence, so it has to start and finish near
                // zero or the edge is heard as a click.
                EXPECT_LE(std::fabs(clip->sample(0, c)), 1e-3f);
                EXPECT_LE(std::fabs(clip->sample(last, c)), 1e-3f);
            }
        }
        if (info.name.find("Music") != std::string_view::npos) {
            EXPECT_EQ(clip->channels(), 2);
            EXPECT_GE(clip->length(), 8.0);
            EXPECT_LE(clip->length(), 20.0);
        }
    }
}

TEST_F(ProceduralAudioTest, ListsHoldThreeDistinctClips) {
    for (const auto& list : {audio().menuMusicClips(), audio().raceMusicClips(), audio().crashSounds()}) {
        ASSERT_EQ(list.size(), 3u);
        std::set<const engine::AudioClip*> distinct;
        for (const auto& clip : list) {
            ASSERT_NE(clip, nullptr);
            distinct.insert(clip.get());
        }
        // Distinct pointers alone would not rule out equal sound, so neighbours are compared by
        // content too.
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_FALSE(sameSamples(*list[0], *list[1]));
        EXPECT_FALSE(sameSamples(*list[1], *list[2]));
    }
}

TEST_F(ProceduralAudioTest, ClipsAreCachedAndDeterministic) {
    ProceduralAudio fresh;
    EXPECT_EQ(fresh.cachedCount(), 0u);
    const engine::AudioClipPtr first = fresh.clip("raceMusic2");
    EXPECT_EQ(fresh.clip("raceMusic2"), first);
    EXPECT_EQ(fresh.cachedCount(), 1u);

    ProceduralAudio other;
    const engine::AudioClipPtr again = other.clip("raceMusic2");
    // Two generators share no cache: the pointers differ while the samples must match exactly.
    EXPECT_NE(again, first);
    EXPECT_TRUE(sameSamples(*first, *again));
}

TEST_F(ProceduralAudioTest, UnknownNameIsReported) {
    engine::LogCapture log;
    ProceduralAudio fresh;
    EXPECT_EQ(fresh.clip("engineSond"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no procedural clip named 'engineSond'"));
    EXPECT_FALSE(ProceduralAudio::isKnown("engineSond"));
    EXPECT_TRUE(ProceduralAudio::isLoop("skidSound"));
    EXPECT_FALSE(ProceduralAudio::isLoop("hitSound"));
}

} // namespace
} // namespace velkora
