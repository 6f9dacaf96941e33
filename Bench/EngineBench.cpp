/*
 * Times an engine frame in which 1,000 objects each run one small component that turns its
 * transform, so the figure covers update dispatch and rotation writes.
 */
#include "Engine/Core/Component.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;

protected:
    void update() override {
        // With a deltaTime of 1/60 this adds 1.5 per frame.
        angle += 90.0f * engine::Time::deltaTime();
        transform().setLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

// One engine frame with 1,000 updating components on 1,000 objects.
void BM_EngineFrame1000Components(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < 1000; ++i) {
        runtime.createObject("spinner")->addComponent<Spinner>();
    }
    // One untimed frame keeps first-frame work out of the loop below.
    runtime.frame(1.0f / 60.0f);
    for (auto _ : state) {
        runtime.frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EngineFrame1000Components);

} // namespace
