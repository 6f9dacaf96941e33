// Generation time of the procedural art: every asset should take well under a few
// milliseconds, since the library builds them on first use during scene set-up.
#include "Content/Art/CarBodies.h"
#include "Content/Art/Effects.h"
#include "Content/Art/RoadTiles.h"
#include "Content/Art/Scenery.h"
#include "Content/Art/UiSprites.h"
#include "Content/Art/Wheels.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace velkora::art;

// The design is picked before the timed loop, so the timing covers building the car and making its
// name string. DoNotOptimize keeps the compiler from dropping a result that nothing else uses.
void BM_ArtCarBody(benchmark::State& state) {
    const CarDesign design = playerCarDesigns()[std::size_t(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildCar(std::string(design.name), design.shape));
    }
    state.SetLabel(std::string(design.name));
}
// Both ends of the range are included, so this runs indices 0 to 7 and needs at least eight player
// designs.
BENCHMARK(BM_ArtCarBody)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

void BM_ArtTrafficBody(benchmark::State& state) {
    const CarDesign design = trafficCarDesigns()[std::size_t(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildCar(std::string(design.name), design.shape));
    }
    state.SetLabel(std::string(design.name));
}
// Nine runs, indices 0 to 8; the range has to stay within the list of traffic designs.
BENCHMARK(BM_ArtTrafficBody)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

void BM_ArtWheel(benchmark::State& state) {
    const WheelStyle style = wheelStyles()[std::size_t(state.range(0))];
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildWheel(style));
    }
    state.SetLabel(std::string(style.name));
}
BENCHMARK(BM_ArtWheel)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_ArtRoadTile(benchmark::State& state) {
    // Argument 0 selects Grass and 1 selects Desert, matching the two Arg calls below.
    const World world = state.range(0) == 0 ? World::Grass : World::Desert;
    for (auto _ : state) {
        // The mesh and the layout are built in the same iteration, so the reported time is their
        // sum.
        benchmark::DoNotOptimize(buildRoadMesh(world));
        benchmark::DoNotOptimize(buildTileLayout(world, 0, 7));
    }
}
BENCHMARK(BM_ArtRoadTile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ArtAllScenery(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration builds the whole catalogue, so the result is a total that grows with each
        // added entry, not a time per item.
        for (const SceneryInfo& info : sceneryCatalogue()) {
            benchmark::DoNotOptimize(buildScenery(info.name));
        }
    }
}
BENCHMARK(BM_ArtAllScenery)->Unit(benchmark::kMicrosecond);

// The largest sprite (the 256 x 256 dial) and the largest particle texture.
void BM_ArtSprite(benchmark::State& state) {
    // Argument 0 measures the dial and 1 the gas pedal; the label shows which one a result belongs
    // to.
    const char* name = state.range(0) == 0 ? "SpeedometerDial" : "PedalGas";
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildSpriteImage(name));
    }
    state.SetLabel(name);
}
BENCHMARK(BM_ArtSprite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ArtEffectTexture(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildEffectImage("FxFlare"));
    }
}
BENCHMARK(BM_ArtEffectTexture)->Unit(benchmark::kMicrosecond);

} // namespace
