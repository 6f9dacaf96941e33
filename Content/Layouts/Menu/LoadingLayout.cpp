/*
 * Builds the loading overlay on its own canvas and hands its moving parts to two components on the
 * root: LoadingManager gets the bar, percentage and debug text, and Indicator gets the spinner.
 * LoadingScreenLayout keeps the manager so that code holding the root can reach it. The root is
 * returned inactive.
 */
#include "Content/Layouts/Common/UiBuilder.h"
#include "Content/Layouts/Menu/MenuLayouts.h"
#include "Content/Layouts/Menu/MenuLayoutsInternal.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/TouchReceiver.h"
#include "Source/Game/Scenes/LoadingManager.h"
#include "Source/UI/Loading/Indicator.h"

namespace velkora {

using namespace ui;
using engine::SceneObject;
using engine::TextAnchor;

// The overlay: the frozen scene shows dimmed beneath a panel with the bar, its percentage and a
// spinner. It takes every touch, so nothing beneath reacts while a scene loads.
SceneObject* buildLoadingScreen(engine::Runtime& r, HudSprites& sprites) {
    UiBuilder ui(r, sprites);
    SceneObject* root = r.createObject(kLoadingScreenTemplate);
    setUpCanvas(*root, kLoadingCanvasOrder);
    auto* layout = root->addComponent<LoadingScreenLayout>();
    // An alpha of 0.72 lets 28 percent of the frozen scene show through.
    ui.image(root, nullptr, {0.02f, 0.03f, 0.06f, 0.72f}, true);

    // The pivot is on the panel's bottom edge and negative y moves up, so the panel covers the
    // band from 70 to 220 units above the screen's bottom.
    SceneObject* panel = ui.node("Panel", tf(root), kBottom, {0.0f, -70.0f}, {720.0f, 150.0f}, {0.5f, 1.0f});
    ui.image(panel, "PanelRounded", kPanel);
    ui.term(ui.node("Caption", tf(panel), kTopLeft, {40.0f, 22.0f}, {400.0f, 40.0f}, {0.0f, 0.0f}),
            "MAINMENU/LOADING", 30, TextAnchor::MiddleLeft, kWhite, true);
    auto* manager = root->addComponent<LoadingManager>();
    manager->loadingProgressBar =
        ui.bar("ProgressBar", tf(panel), kBottom, {0.0f, -40.0f}, {640.0f, 26.0f}, kAccent);
    // Sets the start value without telling the slider's listeners; it matches the "0%" given to
    // the label below.
    manager->loadingProgressBar->setValueWithoutNotify(0.0f);
    manager->processLabel =
        ui.text(ui.node("Percent", tf(panel), kTopRight, {-40.0f, 22.0f}, {200.0f, 40.0f}, {1.0f, 0.0f}), 30,
                TextAnchor::MiddleRight, kAccent, "0%", true);
    manager->txtDebug =
        ui.text(ui.node("Debug", tf(root), kTopLeft, {12.0f, 8.0f}, {400.0f, 24.0f}, {0.0f, 0.0f}), 16,
                TextAnchor::MiddleLeft, kCaption);

    SceneObject* anchor = ui.node("Indicator", tf(root), kBottomRight, {-90.0f, -120.0f}, {80.0f, 80.0f});
    SceneObject* spinner = ui.stretch("Spinner", tf(anchor));
    engine::Image* ring = ui.image(spinner, "Ring", kAccent);
    // Filled lets the ring be drawn as a partial arc instead of a whole circle.
    ring->setType(engine::ImageType::Filled);
    auto* indicator = root->addComponent<Indicator>();
    indicator->loadingIndicator = ring;
    indicator->anchorIndicator = anchor;
    indicator->loadingPanel = tf(spinner);

    layout->manager = manager;
    root->setActive(false); // the manager shows it when a load starts
    return root;
}

} // namespace velkora
