/*
 * Builds the daily run button for the game type window, with a title and a road line on the left
 * and a caption and best result on the right. It attaches no click handler: the caller gets the
 * button back and adds its own.
 */
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Menu/MenuLayoutsInternal.h"
#include "Engine/UI/Button.h"
#include "Source/DailyRun/DailyRunMaster.h"

namespace velkora {

using namespace ui;
using engine::TextAnchor;

engine::Button* buildDailyRunChoice(UiBuilder& ui, engine::Transform* window, float y) {
    engine::Button* b = ui.button("Daily", window, kTop, {0.0f, y}, {530.0f, 96.0f}, nullptr);
    engine::SceneObject* o = &b->sceneObject();
    ui.term(ui.node("Label", tf(o), kTopLeft, {24.0f, 14.0f}, {300.0f, 40.0f}, {0.0f, 0.0f}),
            "MAINMENU/DAILY_RUN", 30, TextAnchor::MiddleLeft, kWhite, true);
    // Holds pointers to the two labels created below. The road label gets no text here, while the
    // best result starts as a dash.
    auto* panel = o->addComponent<DailyRunPanel>();
    panel->roadText =
        ui.text(ui.node("Road", tf(o), kBottomLeft, {24.0f, -12.0f}, {300.0f, 32.0f}, {0.0f, 1.0f}), 22,
                TextAnchor::MiddleLeft, kCaption);
    ui.term(ui.node("Caption", tf(o), kTopRight, {-24.0f, 14.0f}, {180.0f, 36.0f}, {1.0f, 0.0f}),
            "MAINMENU/DAILY_BEST", 22, TextAnchor::MiddleRight, kCaption);
    panel->bestText =
        ui.text(ui.node("Best", tf(o), kBottomRight, {-24.0f, -10.0f}, {180.0f, 40.0f}, {1.0f, 1.0f}), 28,
                TextAnchor::MiddleRight, kAccent, "-", true);
    return b;
}

} // namespace velkora
