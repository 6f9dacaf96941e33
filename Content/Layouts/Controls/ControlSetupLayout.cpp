/*
 * Adds a ControlSetupPanel to the settings root and fills its fields with the widgets it works on:
 * the tilt row's buttons and factor, and a button and text per key action. The panel's behaviour
 * lives in the component; the code here wires only the two buttons that open and close the key
 * dialog. The dialog hangs under the settings root, so it covers the whole settings screen and not
 * just the window.
 */
#include "Content/Layouts/Controls/ControlSetupLayout.h"

#include "Content/Layouts/Common/UiBuilder.h"
#include "Engine/UI/Button.h"
#include "Source/InputControl/KeyBindings.h"
#include "Source/UI/ControlSetupPanel.h"

namespace velkora {

using namespace ui;
using engine::SceneObject;
using engine::TextAnchor;

ControlSetupPanel* buildControlSetup(UiBuilder& ui, SceneObject* settingsRoot, engine::Transform* sw, float y,
                                     float rowStep) {
    auto* setup = settingsRoot->addComponent<ControlSetupPanel>();
    SceneObject* tilt = ui.node("TiltSensitivity", sw, kTop, {0.0f, y}, {560.0f, 50.0f}, {0.5f, 0.0f});
    ui.term(ui.node("Caption", tf(tilt), kLeft, {0.0f, 0.0f}, {170.0f, 44.0f}, {0.0f, 0.5f}),
            "GAME/TILT_SENSITIVITY", 22, TextAnchor::MiddleLeft, kWhite);
    // Positions are centres measured from the row's left edge: the arrow covers 178 to 222, the
    // factor 222 to 322 and the other arrow 322 to 366, so the three touch without overlapping.
    setup->sensitivityLower =
        ui.button("Lower", tf(tilt), kLeft, {200.0f, 0.0f}, {44.0f, 44.0f}, nullptr, "ArrowLeft");
    setup->sensitivityText = ui.text(ui.node("Value", tf(tilt), kLeft, {272.0f, 0.0f}, {100.0f, 44.0f}), 24,
                                     TextAnchor::MiddleCenter, kAccent, "x1.00", true);
    setup->sensitivityRise =
        ui.button("Rise", tf(tilt), kLeft, {344.0f, 0.0f}, {44.0f, 44.0f}, nullptr, "ArrowRight");
    setup->recentreButton = ui.button("Recentre", tf(tilt), kLeft, {480.0f, 0.0f}, {160.0f, 44.0f},
                                      "GAME/RECENTRE", nullptr, kButtonQuiet);
    engine::Button* openKeys =
        ui.button("Keys", sw, kTop, {0.0f, y + rowStep}, {260.0f, 52.0f}, "GAME/KEYS", nullptr, kButtonQuiet);

    // The key list opens over the settings and closes with them.
    SceneObject* keysWindow = nullptr;
    SceneObject* keys = ui.modal("KeysPanel", tf(settingsRoot), {560.0f, 620.0f}, keysWindow, "GAME/KEYS");
    // The index doubles as the KEY_ACTION value, so the actions must run from 0 without gaps. Rows
    // step by 56: row 7 covers 480 to 528 in the 620 high window, and the bottom buttons begin at
    // 550, so an action past index 7 needs a taller window.
    for (std::size_t i = 0; i < KeyBindings::kCount; ++i) {
        const auto action = static_cast<KEY_ACTION>(i);
        SceneObject* row =
            ui.node(KeyBindings::preferenceKey(action), tf(keysWindow), kTop,
                    {0.0f, 88.0f + 56.0f * static_cast<float>(i)}, {480.0f, 48.0f}, {0.5f, 0.0f});
        ui.term(ui.node("Caption", tf(row), kLeft, {0.0f, 0.0f}, {260.0f, 44.0f}, {0.0f, 0.5f}),
                KeyBindings::term(action), 22, TextAnchor::MiddleLeft, kWhite);
        setup->keyButtons[i] = ui.button("Key", tf(row), kRight, {-100.0f, 0.0f}, {200.0f, 44.0f}, nullptr,
                                         nullptr, kButtonQuiet);
        // A plain text rather than a term, because the shown key changes at run time.
        setup->keyTexts[i] = ui.text(ui.stretch("Label", tf(&setup->keyButtons[i]->sceneObject()), 4.0f), 20,
                                     TextAnchor::MiddleCenter, kWhite, "", true);
    }
    setup->defaultKeysButton = ui.button("Defaults", tf(keysWindow), kBottom, {-110.0f, -44.0f},
                                         {190.0f, 52.0f}, "GAME/DEFAULTS", nullptr, kButtonQuiet);
    engine::Button* closeKeys =
        ui.button("Done", tf(keysWindow), kBottom, {110.0f, -44.0f}, {190.0f, 52.0f}, "IAP/OK");
    openKeys->onClick.addListener([keys] { show(keys, true); });
    closeKeys->onClick.addListener([keys] { show(keys, false); });
    keys->setActive(false);

    return setup;
}

} // namespace velkora
