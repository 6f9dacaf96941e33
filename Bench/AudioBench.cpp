#include "Content/Audio/ProceduralAudio.h"
#include "Engine/Audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One 60 Hz frame of mixing (735 frames) with a race's worth of voices: music, seven car sources,
// the interface sources and a handful of one-shots.
void BM_AudioMixRaceFrame(benchmark::State& state) {
    velkora::ProceduralAudio audio;
    engine::AudioMixer mixer;
    const char* loops[] = {"raceMusic1", "engineSound", "nitroSound", "skidSound"};
    for (const char* name : loops) {
        const engine::SourceId id = mixer.createSource();
        mixer.setClip(id, audio.clip(name));
        mixer.setLoop(id, true);
        mixer.setPitch(id, 0.87f);
        mixer.play(id);
    }
    const engine::SourceId effects = mixer.createSource();
    const engine::AudioClipPtr crash = audio.clip("crashSound1");
    std::vector<float> out(735 * 2);
    std::size_t frame = 0;
    for (auto _ : state) {
        if (frame++ % 20 == 0) {
            mixer.playOneShot(effects, crash, 0.8f);
        }
        mixer.mix(out.data(), 735);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AudioMixRaceFrame);

// The voices a race keeps sounding: the stereo music at half volume, the engine loop at a
// speed-dependent pitch and the nitro loop, as the race scene sets them.
class RaceVoices {
public:
    RaceVoices() {
        start("raceMusic1", 0.5f, 1.0f);
        start("engineSound", 1.0f, 1.3222f);
        start("nitroSound", 1.0f, 1.0f);
    }
    engine::AudioMixer& mixer() { return mixer_; }

private:
    void start(const char* name, float volume, float pitch) {
        const engine::SourceId id = mixer_.createSource();
        mixer_.setClip(id, audio_.clip(name));
        mixer_.setLoop(id, true);
        mixer_.setVolume(id, volume);
        mixer_.setPitch(id, pitch);
        mixer_.play(id);
    }

    velkora::ProceduralAudio audio_;
    engine::AudioMixer mixer_;
};

// Rendering one block of the race's voices: a 60 Hz frame (735) or one OpenAL buffer (1024), the
// windowed game's cost on its frame thread.
void BM_AudioMixRaceVoices(benchmark::State& state) {
    RaceVoices voices;
    const auto frames = static_cast<std::size_t>(state.range(0));
    std::vector<float> out(frames * 2);
    for (auto _ : state) {
        voices.mixer().mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AudioMixRaceVoices)->ArgName("frames")->Arg(735)->Arg(1024);

// The headless frame: the same voices moved on by 1/60 s without rendering.
void BM_AudioAdvanceRaceVoices(benchmark::State& state) {
    RaceVoices voices;
    for (auto _ : state) {
        voices.mixer().advance(735);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AudioAdvanceRaceVoices);

// First-use synthesis cost of each procedural clip.
void BM_ProceduralClip(benchmark::State& state) {
    const auto catalogue = velkora::ProceduralAudio::catalogue();
    const std::string name(catalogue[static_cast<std::size_t>(state.range(0))].name);
    state.SetLabel(name);
    for (auto _ : state) {
        velkora::ProceduralAudio audio;
        benchmark::DoNotOptimize(audio.clip(name));
    }
}
BENCHMARK(BM_ProceduralClip)
    ->DenseRange(0, static_cast<int>(velkora::ProceduralAudio::catalogue().size()) - 1)
    ->Unit(benchmark::kMillisecond);

} // namespace
