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
