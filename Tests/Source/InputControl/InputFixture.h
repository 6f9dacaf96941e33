/*
 * Sets up the scene for the input tests and lets them play the part of the player's fingers. The
 * constructor fills in the settings before it creates the input master, but the button layout is
 * not there yet when it returns: the tests run one frame first and then ask where a button is.
 * Touches go in through press, move and lift, and what the master makes of them is read back
 * through control().
 */
#pragma once

#include "Content/Layouts/Controls/ControlsLayouts.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/TouchReceiver.h"
#include "Engine/UI/UiSystem.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"
#include "Tests/Support/RaceFixture.h"

namespace velkora::test {

// A running race with the settings, the input and UI systems, a HUD canvas (1280 x 720 at
// scale 1) with a controls panel, both layouts registered and an input master.
struct InputFixture : RaceFixture {
    SettingsDataContainer settings;
    engine::InputState& input = runtime.system<engine::InputState>();
    engine::UiSystem& ui = runtime.system<engine::UiSystem>();
    engine::SceneObject* hud = nullptr;
    engine::SceneObject* panel = nullptr;
    InputMaster* master = nullptr;

    explicit InputFixture(INPUT_TYPE type = INPUT_TYPE::BUTTONS, bool withPanel = true) {
        settings.initializeContainer();
        settings.accelerometerControls = kAccelerometerControlsTemplate;
        settings.buttonsControls = kButtonsControlsTemplate;
        settings.setInputType(type);
        registerControlsLayouts(runtime);
        engine::Runtime::BuildScope scope(runtime);
        hud = runtime.createObject("HUD");
        auto* canvas = hud->addComponent<engine::Canvas>();
        canvas->setScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
        hud->addComponent<engine::TouchReceiver>();
        panel = runtime.createObject("ControlsPanel", &hud->transform());
        auto* rt = panel->addComponent<engine::RectTransform>();
        // Anchors at opposite corners and a zero size delta stretch the panel over the whole
        // canvas, so it too measures 1280 x 720.
        rt->setAnchors({0, 0}, {1, 1});
        rt->setSizeDelta({0, 0});
        master = runtime.createObject("InputMaster")->addComponent<InputMaster>();
        // Left unset, controlsPanel is null, which LayoutFaultsAreLogged relies on to get its
        // error message.
        if (withPanel) {
            master->controlsPanel = &panel->transform();
        }
    }

    // The middle of a button (or of any UI object) on screen.
    static glm::vec2 centreOf(const engine::Component* c) {
        const engine::UiRect r = c->getComponent<engine::RectTransform>()->screenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // The finger number ties a move or a lift to its press, so two fingers held at once need
    // different numbers.
    void press(int finger, glm::vec2 at) { input.feedTouch(finger, at, engine::TouchPhase::Began); }
    void move(int finger, glm::vec2 at) { input.feedTouch(finger, at, engine::TouchPhase::Moved); }
    void lift(int finger, glm::vec2 at) { input.feedTouch(finger, at, engine::TouchPhase::Ended); }

    const Controls& control() const { return master->control; }
};

} // namespace velkora::test
