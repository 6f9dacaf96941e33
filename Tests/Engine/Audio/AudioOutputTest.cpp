/*
 * Checks how two audio outputs move an AudioMixer's clock, using playback position, mixed-frame
 * counts and captured log lines as evidence. Each test builds the mixer first, hands it to an
 * output, starts a voice and then steps time by hand. The headless cases expect exact frame counts
 * at 44100 frames per second. The OpenAL cases branch on isSilent() where the result depends on
 * the machine: a silent output must keep the same time as the headless one, while a real device is
 * judged by the frames queued to it.
 */
#include "Engine/Audio/HeadlessAudioOutput.h"
#include "Engine/Audio/OpenALAudioOutput.h"

#include "Engine/Core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

// One channel at 44100 samples per second, so 0.5 s becomes 22050 samples; the cast drops a
// fraction of a sample.
AudioClipPtr silentClip(double seconds) {
    return AudioClip::create("silence", 1,
                             std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.0f));
}

TEST(HeadlessAudioOutputTest, AdvancesPlaybackAtTheClockRate) {
    AudioMixer mixer;
    HeadlessAudioOutput output(mixer);
    const SourceId once = mixer.createSource();
    mixer.setClip(once, silentClip(0.5));
    mixer.play(once);
    const SourceId looped = mixer.createSource();
    mixer.setClip(looped, silentClip(0.4));
    mixer.setLoop(looped, true);
    mixer.play(looped);

    // Each step is 735 frames, so 29 steps reach 21315, still short of the clip's 22050.
    for (int frame = 0; frame < 29; ++frame) {
        output.update(1.0 / 60.0);
    }
    EXPECT_TRUE(mixer.isPlaying(once));
    output.update(1.0 / 60.0); // 0.5 s in: the one-shot clip has just ended
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_EQ(output.framesPulled(), 22050u);
    // The looped clip is 17640 frames long, so at frame 22050 it has wrapped once and stands at
    // 4410, which is 0.1 s.
    EXPECT_NEAR(mixer.time(looped), 0.1, 1e-9);
    EXPECT_TRUE(output.isSilent());
}

TEST(HeadlessAudioOutputTest, CarriesFractionsAndIgnoresBadTimes) {
    AudioMixer mixer;
    HeadlessAudioOutput output(mixer);
    for (int i = 0; i < 441; ++i) {
        // The remainder must carry over between calls: 441 steps of two thirds make 294 frames,
        // while dropping the fraction each time would give 0.
        output.advance(1.0 / 44100.0 / 3.0 * 2.0); // two thirds of a frame each
    }
    EXPECT_EQ(output.framesPulled(), 294u);
    // Negative, NaN and infinite times must leave both the output's and the mixer's counts where
    // they were.
    output.advance(-1.0);
    output.advance(NAN);
    output.advance(INFINITY);
    EXPECT_EQ(output.framesPulled(), 294u);
    EXPECT_EQ(mixer.framesMixed(), 294u);
}

TEST(HeadlessAudioOutputTest, LeavesTheSamplesToWhoeverMixes) {
    std::vector<float> samples(2000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Neighbouring samples differ, so a read from the wrong position shows up. Sample 735 is
        // 0.235, and the ten samples read below stay clear of the ramp's wrap at 1000.
        samples[i] = static_cast<float>(i % 500) / 1000.0f;
    }
    const AudioClipPtr clip = AudioClip::create("ramp", 1, samples);
    AudioMixer mixer;
    HeadlessAudioOutput output(mixer);
    const SourceId id = mixer.createSource();
    mixer.setClip(id, clip);
    mixer.play(id);

    output.update(1.0 / 60.0);
    EXPECT_EQ(mixer.framesMixed(), 735u);
    // A test reading the mix gets the clip's own samples from where the clock has got to.
    std::vector<float> out(2 * 10);
    mixer.mix(out.data(), 10);
    for (std::size_t i = 0; i < 10; ++i) {
        // The mix is interleaved stereo, so the even entries are one channel; the mono clip must
        // arrive there unscaled for exact equality to hold.
        EXPECT_EQ(out[2 * i], clip->sample(735 + i, 0));
    }
}

TEST(OpenALAudioOutputTest, PlaysOnADeviceOrFallsBackToSilenceOnce) {
    AudioMixer mixer;
    LogCapture log;
    OpenALAudioOutput output(mixer);
    const SourceId id = mixer.createSource();
    mixer.setClip(id, silentClip(1.0));
    mixer.play(id);
    output.update(0.25);
    output.update(0.25);

    int silentLines = 0;
    for (const LogCapture::Line& line : log.lines()) {
        silentLines += line.text.find("playing silently") != std::string::npos ? 1 : 0;
    }
    if (output.isSilent()) {
        // Two updates ran, so a message repeated on each update would be counted twice.
        EXPECT_EQ(silentLines, 1);
        EXPECT_TRUE(
            log.contains(LogLevel::Info, "Audio: no output device; playing silently") ||
            log.contains(LogLevel::Info, "Audio: the output device could not be started; playing silently"));
        EXPECT_TRUE(output.deviceName().empty());
        // Silent output keeps time like the headless one.
        EXPECT_NEAR(mixer.time(id), 0.5, 1e-9);
    } else {
        EXPECT_EQ(silentLines, 0);
        EXPECT_FALSE(output.deviceName().empty());
        // How far a device has played is not predictable here, so only a lower bound holds: its
        // whole queue was filled once.
        EXPECT_GE(mixer.framesMixed(), OpenALAudioOutput::kBufferCount * OpenALAudioOutput::kBufferFrames);
    }
}

TEST(OpenALAudioOutputTest, OpenedLaterKeepsTimeSilentlyUntilThenAndOpensOnce) {
    AudioMixer mixer;
    LogCapture log;
    const auto audioLines = [&log] {
        int n = 0;
        for (const LogCapture::Line& line : log.lines()) {
            // Searching backwards from position 0 matches only at the start, so this counts lines
            // that begin with the prefix.
            n += line.text.rfind("Audio: ", 0) == 0 ? 1 : 0;
        }
        return n;
    };
    OpenALAudioOutput output(mixer, OpenALAudioOutput::Opening::Later);
    const SourceId id = mixer.createSource();
    mixer.setClip(id, silentClip(2.0));
    mixer.play(id);
    output.update(0.25);
    EXPECT_FALSE(output.openTried());
    EXPECT_TRUE(output.isSilent());
    EXPECT_EQ(audioLines(), 0) << "nothing is opened or reported before open()";
    EXPECT_NEAR(mixer.time(id), 0.25, 1e-9);
    // The answer depends on the output in use: true while time is kept silently, false once a
    // device plays.
    EXPECT_TRUE(mixer.waitForClips());

    output.open();
    // The second call must change nothing: one log line in total, and on a device no second
    // filling of the queue.
    output.open();
    EXPECT_TRUE(output.openTried());
    EXPECT_EQ(audioLines(), 1) << "one line: the device played on, or silence";
    EXPECT_TRUE(mixer.isPlaying(id));
    if (output.isSilent()) {
        output.update(0.25);
        EXPECT_NEAR(mixer.time(id), 0.5, 1e-9);
    } else {
        // The device's queue is filled from where the silent clock got the voice to.
        EXPECT_EQ(mixer.framesMixed(),
                  11025u + OpenALAudioOutput::kBufferCount * OpenALAudioOutput::kBufferFrames);
        EXPECT_FALSE(mixer.waitForClips());
    }
}

TEST(OpenALAudioOutputTest, WithoutAUsableLibraryItPlaysSilentlyAfterOneLine) {
    // The second field is a piece of the reason that the log line must contain for that library.
    struct Case {
        const char* soname;
        const char* why;
    };
    const Case cases[] = {{"libvelkora-no-such-openal.so.1", "no-such-openal"}, // not installed
                          {"libm.so.6", "has no alcOpenDevice"}};               // not OpenAL at all
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        AudioMixer mixer;
        LogCapture log;
        OpenALAudioOutput output(mixer, OpenALAudioOutput::Opening::Later, c.soname);
        const SourceId id = mixer.createSource();
        mixer.setClip(id, silentClip(1.0));
        mixer.play(id);
        output.open();
        output.open();
        output.update(0.25);
        EXPECT_TRUE(output.isSilent());
        EXPECT_TRUE(output.deviceName().empty());
        EXPECT_NEAR(mixer.time(id), 0.25, 1e-9) << "keeps time like the headless output";
        // Stops the test here if the count is wrong, because the checks below index the first
        // line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].text.rfind(
                      std::string("Audio: the sound library ") + c.soname + " is not usable (", 0),
                  0u)
            << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.why), std::string::npos) << log.lines()[0].text;
        EXPECT_TRUE(log.contains(LogLevel::Info, "; playing silently"));
    }
}

} // namespace
} // namespace engine
