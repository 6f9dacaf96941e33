// The UI toolkit's share of a frame, on a HUD shaped like the race's (one canvas, about 40 active
// objects with 22 graphics, six buttons, a dozen controls' labels, and 140 objects in hidden
// panels), with one finger held on a button as the autopilot holds the gas.
//
//   BM_UiFrameWork/<change>   what a frame asks of the UI after <change>: the pointer routing
//                             (UiSystem::beginFrame), four RectTransform::screenRect calls (the
//                             game's input layer), the six controls' frame check (what their
//                             lateUpdate asks) and the draw list for the renderer
//   BM_UiRuntimeFrame         a whole runtime frame of that scene (also the runtime's own passes)
#include "Bench/Support/AllocationCounter.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TouchReceiver.h"
#include "Engine/UI/UiSystem.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct Hud {
    Runtime runtime;
    InputState& input = runtime.system<InputState>();
    UiSystem& ui = runtime.system<UiSystem>();
    SceneObject* canvas = nullptr;
    CanvasGroup* dashboardGroup = nullptr;
    std::array<Text*, 3> counters{};
    SceneObject* scoreObject = nullptr;
    std::vector<Button*> buttons;
    std::vector<RectTransform*> regions;
    SceneObject* popup = nullptr;
    int frame = 0;

    SceneObject* element(const std::string& name, SceneObject* parent, UiRect r) {
        SceneObject* o = runtime.createObject(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setSizeDelta({r.width, r.height});
        rt->setAnchoredPosition({r.x, r.y});
        return o;
    }

    Hud() {
        runtime.setScreenSize(1280, 720);
        canvas = runtime.createObject("Hud");
        canvas->addComponent<Canvas>();
        canvas->addComponent<TouchReceiver>();

        SceneObject* dashboard = element("Dashboard", canvas, {0, 0, 1280, 120});
        dashboardGroup = dashboard->addComponent<CanvasGroup>();
        dashboard->addComponent<Image>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* box = element("Box" + std::to_string(i), dashboard, {20.0f + 300 * i, 10, 280, 100});
            box->addComponent<Image>()->setRaycastTarget(false);
            SceneObject* label = element("Counter", box, {10, 10, 260, 80});
            counters[static_cast<size_t>(i)] = label->addComponent<Text>();
            counters[static_cast<size_t>(i)]->setText("0");
            element("Unit", box, {200, 60, 60, 30})->addComponent<Text>()->setText("KM");
        }
        scoreObject = &counters[2]->sceneObject();

        SceneObject* controls = element("Controls", canvas, {0, 400, 1280, 320});
        for (int i = 0; i < 6; ++i) {
            SceneObject* b =
                element("Button" + std::to_string(i), controls, {20.0f + 210 * i, 100, 190, 200});
            b->addComponent<Image>();
            buttons.push_back(b->addComponent<Button>());
            SceneObject* region = element("Region", b, {0, 0, 190, 200});
            regions.push_back(region->getComponent<RectTransform>());
            element("Label", b, {10, 150, 170, 40})->addComponent<Text>()->setText("GO");
        }
        regions.resize(4);

        // Hidden panels: pop-ups and a pause menu, built and switched off.
        SceneObject* popups = element("PopUps", canvas, {0, 0, 1280, 720});
        for (int i = 0; i < 20; ++i) {
            SceneObject* p = element("PopUp" + std::to_string(i), popups, {400, 200, 480, 200});
            p->addComponent<CanvasGroup>();
            p->addComponent<Image>();
            for (int j = 0; j < 4; ++j) {
                element("Part", p, {10.0f * j, 10, 100, 40})->addComponent<Text>()->setText("+100");
            }
            p->setActive(false);
        }
        popup = &popups->transform().getChild(0)->sceneObject();
        SceneObject* pause = element("PauseMenu", canvas, {0, 0, 1280, 720});
        for (int i = 0; i < 29; ++i) {
            element("Item", pause, {100, 20.0f * i, 300, 18})->addComponent<Text>()->setText("Item");
        }
        pause->setActive(false);

        // The gas is held (a touch that does not move is stationary from its second frame on).
        input.feedTouch(0, {1190, 600}, TouchPhase::Began);
        runtime.frame(1.0f / 60.0f);
        runtime.frame(1.0f / 60.0f);
    }

    void uiWork() {
        ui.beginFrame(runtime);
        for (RectTransform* r : regions) {
            benchmark::DoNotOptimize(r->screenRect());
        }
        for (Button* b : buttons) {
            benchmark::DoNotOptimize(ui.lookCurrent(*b));
        }
        benchmark::DoNotOptimize(ui.buildDrawList().data());
    }
};

enum class Change { Nothing, Texts, Tween, GroupFade, PopUp };

void BM_UiFrameWork(benchmark::State& state) {
    Hud hud;
    const auto change = static_cast<Change>(state.range(0));
    std::vector<std::string> numbers; // made up front: the frame's work is the UI's, not printf's
    for (int i = 0; i < 100; ++i) {
        numbers.push_back(std::to_string(1000 + i));
    }
    hud.uiWork();
    const std::uint64_t builds = hud.ui.buildCount();
    const int64_t allocations = velkora::bench::allocationCount();
    for (auto _ : state) {
        ++hud.frame;
        switch (change) {
        case Change::Nothing:
            break;
        case Change::Texts: // speed, distance and score every frame
            for (Text* t : hud.counters) {
                t->setText(numbers[static_cast<size_t>(hud.frame % 100)]);
            }
            break;
        case Change::Tween: // the score's punch scale
            hud.scoreObject->transform().setLocalScale(
                glm::vec3(1.0f + 0.001f * static_cast<float>(hud.frame % 100)));
            break;
        case Change::GroupFade: // the dashboard fading
            hud.dashboardGroup->setAlpha(static_cast<float>(hud.frame % 100) * 0.01f);
            break;
        case Change::PopUp: // a pop-up shown or hidden every frame
            hud.popup->setActive(hud.frame % 2 == 0);
            break;
        }
        hud.uiWork();
    }
    state.counters["builds/frame"] = benchmark::Counter(static_cast<double>(hud.ui.buildCount() - builds) /
                                                        static_cast<double>(state.iterations()));
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(velkora::bench::allocationCount() - allocations) /
                           static_cast<double>(state.iterations()));
    state.counters["draw_items"] = static_cast<double>(hud.ui.buildDrawList().size());
}
BENCHMARK(BM_UiFrameWork)
    ->ArgName("change")
    ->Arg(static_cast<int>(Change::Nothing))
    ->Arg(static_cast<int>(Change::Texts))
    ->Arg(static_cast<int>(Change::Tween))
    ->Arg(static_cast<int>(Change::GroupFade))
    ->Arg(static_cast<int>(Change::PopUp));

void BM_UiRuntimeFrame(benchmark::State& state) {
    Hud hud;
    const int64_t allocations = velkora::bench::allocationCount();
    for (auto _ : state) {
        hud.runtime.frame(1.0f / 60.0f);
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(velkora::bench::allocationCount() - allocations) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiRuntimeFrame);

} // namespace
