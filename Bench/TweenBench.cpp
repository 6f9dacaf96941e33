/*
 * Measures the tween system inside whole runtime frames, once with a steady load of endless tweens
 * and once with short ones that are continually replaced. The first reports heap allocations per
 * frame, the second how many tween slots exist at the end.
 */
#include "Bench/Support/AllocationCounter.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// 500 tweens looping forever (values, positions, scales and shakes), one engine frame each.
void BM_TweenFrame500Tweens(benchmark::State& state) {
    engine::Runtime runtime;
    engine::TweenSystem& tweens = runtime.system<engine::TweenSystem>();
    // Sized up front and never grown, because the tween callbacks keep pointers to its elements.
    std::vector<float> values(200, 0.0f);
    for (int i = 0; i < 200; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        // Durations run from 0.5 to 2.49 s, so the tweens do not all turn round in the same frame.
        tweens.floatFromTo([v](float x) { *v = x; }, 0.0f, 1.0f, 0.5f + 0.01f * i)
            .setEase(static_cast<engine::Ease>(i % engine::kEaseCount))
            .setLoops(-1, engine::LoopType::Yoyo);
    }
    // 100 each of moves, scales and shakes; with the 200 values above, that makes the 500 items
    // per frame reported below.
    for (int i = 0; i < 300; ++i) {
        engine::SceneObject* o = runtime.createObject("moved");
        if (i % 3 == 0) {
            tweens.moveLocal(o->transform(), glm::vec3(1.0f, 2.0f, 3.0f), 1.0f)
                .setLoops(-1, engine::LoopType::Yoyo);
        } else if (i % 3 == 1) {
            tweens.scale(o->transform(), glm::vec3(2.0f), 0.7f).setLoops(-1);
        } else {
            tweens.shakePosition(o->transform(), 0.3f, 0.5f).setLoops(-1);
        }
    }
    // One frame runs before the baseline is taken, so first-frame set-up is not charged to the
    // loop.
    runtime.frame(1.0f / 60.0f);
    // Counts heap allocations so the tween frame can show it allocates nothing.
    const int64_t before = velkora::bench::allocationCount();
    for (auto _ : state) {
        runtime.frame(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(velkora::bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_TweenFrame500Tweens);

// Short tweens made and finished all the time (effects, pops): slots are recycled.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    engine::Runtime runtime;
    engine::TweenSystem& tweens = runtime.system<engine::TweenSystem>();
    engine::SceneObject* o = runtime.createObject("popped");
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            // 0.01 s is shorter than the frame of about 0.0167 s, so one frame can finish all ten.
            tweens.scale(o->transform(), glm::vec3(1.5f), 0.01f);
        }
        runtime.frame(1.0f / 60.0f);
    }
    // If finished slots are reused, this stays small however many iterations run.
    state.counters["slots"] = static_cast<double>(tweens.capacity());
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_TweenCreateAndFinish);

} // namespace
