// The race HUD at window shapes from portrait to 21:9: every control and dashboard element is on
// screen and no two overlap, with either controls layout.
#include "Content/Layouts/Controls/ControlsLayouts.h"
#include "Content/Layouts/RaceHud/RaceHud.h"
#include "Engine/UI/RectTransform.h"
#include "Source/InputControl/BaseControlsContainer.h"
#include "Source/InputControl/UIButton.h"
#include "Tests/Source/UI/HudFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkora {
namespace {

struct Placed {
    std::string name;
    engine::UiRect rect;
};

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x =
// 100 and one starting at x = 100 give 100 < 100, which is false.
bool overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(RaceHudLayoutTest, EveryControlStaysOnScreenAndApartAtAnyWindowShape) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1280, 720},  {1920, 1080}, {1024, 768}, {800, 600},   {2560, 1080},
                          {3440, 1440}, {360, 640},   {720, 1280}, {1080, 2400}, {640, 360}};
    const char* dashboard[] = {
        "Dashboard/TotalScore",  "Dashboard/Distance",    "Dashboard/Time", "Dashboard/HitPoints",
        "Dashboard/PauseButton", "Dashboard/Speedometer", "PopUps/Combo",   "PopUps/SpeedPopup/SpeedBanner"};
    for (const char* controls : {kButtonsControlsTemplate, kAccelerometerControlsTemplate}) {
        // A new fixture for each controls layout keeps the buttons of the first out of the
        // measurements of the second.
        test::HudFixture f;
        registerControlsLayouts(f.runtime);
        engine::SceneObject* layout = nullptr;
        {
            // The scope closes with this block, so building is over before the first frame runs.
            engine::Runtime::BuildScope scope(f.runtime);
            layout = f.runtime.instantiate(controls, f.layout->controlsPanel);
        }
        ASSERT_NE(layout, nullptr);
        const auto* buttons = layout->getComponent<BaseControlsContainer>();
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(controls) + " at " + std::to_string(size.w) + " x " +
                         std::to_string(size.h));
            f.runtime.setScreenSize(size.w, size.h);
            // Rectangles are read only after frames have run at the new size; read straight after
            // setScreenSize, they could still belong to the previous shape.
            f.frames(2);
            std::vector<Placed> placed;
            for (const char* path : dashboard) {
                engine::SceneObject* o = f.object(path);
                ASSERT_NE(o, nullptr) << path;
                placed.push_back({path, o->getComponent<engine::RectTransform>()->screenRect()});
            }
            for (UIButton* b : {buttons->steerLeftButton, buttons->steerRightButton, buttons->gasButton,
                                buttons->brakeButton, buttons->hornButton, buttons->nitroButton}) {
                // A controls layout may leave some of the six buttons unset; those are skipped and
                // not counted as missing.
                if (b) {
                    placed.push_back({b->name(), b->getComponent<engine::RectTransform>()->screenRect()});
                }
            }
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const engine::UiRect& r = placed[i].rect;
                // The right and bottom edges get 0.01 of slack for float rounding in the sums; the
                // left and top edges get none.
                EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.right() <= float(size.w) + 0.01f &&
                            r.bottom() <= float(size.h) + 0.01f)
                    << placed[i].name << " leaves the screen";
                // Starting at i + 1 visits each pair once and never compares an element with
                // itself. Eight dashboard elements and six buttons make 14 * 13 / 2 = 91 pairs.
                for (std::size_t j = i + 1; j < placed.size(); ++j) {
                    EXPECT_FALSE(overlap(r, placed[j].rect))
                        << placed[i].name << " overlaps " << placed[j].name;
                }
            }
        }
    }
}

} // namespace
} // namespace velkora
