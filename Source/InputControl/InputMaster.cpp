#include "Source/InputControl/InputMaster.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/Input.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/InputControl/BaseControlsContainer.h"
#include "Source/InputControl/InputAccelerometer.h"
#include "Source/InputControl/InputAllButtons.h"
#include "Source/InputControl/UIButton.h"

namespace velkora {

InputMaster::InputMaster() = default;
InputMaster::~InputMaster() = default;

void InputMaster::awake() {
    instance = this;
    reloadPreferences();
}

void InputMaster::reloadPreferences() {
    keys = KeyBindings::load();
    tilt = TiltCalibration::load();
}

void InputMaster::recentreTilt() {
    tilt.offset = engine::Input::acceleration().x;
    tilt.save();
    engine::Log::info("Tilt recentred: " + std::to_string(tilt.offset) + " g sideways is level now");
}

void InputMaster::setTiltSensitivity(float factor) {
    tilt.sensitivity = TiltCalibration::clampSensitivity(factor);
    tilt.save();
}

bool InputMaster::nitroKeyHeld() const {
    return keys.held(engine::Input::state(), KEY_ACTION::NITRO);
}

void InputMaster::start() {
    initializeButtons();
    createInput();
}

void InputMaster::update() {
    updateInput();
}

// The layout lives under the controls panel of the same scene and goes with it; destroying it
// from here could queue an object the scene change is already tearing down.
void InputMaster::onDestroy() {
    clearButtons();
}

void InputMaster::ReinitButtons() {
    initializeButtons();
    createInput();
}

void InputMaster::clearButtons() {
    steerLeftButton = steerRightButton = gasButton = brakeButton = hornButton = nitroButton = nullptr;
    accelerometerControls = nullptr;
    buttonsControls = nullptr;
}

void InputMaster::initializeButtons() {
    if (!controlsPanel) {
        engine::Log::error("Controls panel is null");
        return;
    }
    if (engine::SceneObject* old = currentLayout.get()) {
        // Hidden at once so that it takes no pointer for the rest of this frame; gone at its end.
        old->setActive(false);
        runtime().destroy(old);
    }
    currentLayout.reset();
    clearButtons();

    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    if (!settings) {
        engine::Log::error("Settings data container is null; no controls layout built");
        return;
    }
    const bool buttons = settings->inputType() == INPUT_TYPE::BUTTONS;
    const std::string& templateName = buttons ? settings->buttonsControls : settings->accelerometerControls;
    // Built at the origin without rotation, then placed under the panel in its own local
    // placement (instantiate keeps the template's local position, rotation and scale).
    engine::SceneObject* layout = runtime().instantiate(templateName, controlsPanel);
    if (!layout) {
        return; // instantiate has logged the unknown template
    }
    currentLayout = layout;

    if (buttons) {
        buttonsControls = layout->getComponent<ButtonsControls>();
        if (!buttonsControls) {
            engine::Log::error("Controls layout '" + templateName + "' has no ButtonsControls");
            return;
        }
        steerLeftButton = buttonsControls->steerLeftButton;
        steerRightButton = buttonsControls->steerRightButton;
        gasButton = buttonsControls->gasButton;
        brakeButton = buttonsControls->brakeButton;
        hornButton = buttonsControls->hornButton;
        nitroButton = buttonsControls->nitroButton;
    } else {
        accelerometerControls = layout->getComponent<AccelerometerControls>();
        if (!accelerometerControls) {
            engine::Log::error("Controls layout '" + templateName + "' has no AccelerometerControls");
            return;
        }
        gasButton = accelerometerControls->gasButton;
        brakeButton = accelerometerControls->brakeButton;
        hornButton = accelerometerControls->hornButton;
        nitroButton = accelerometerControls->nitroButton;
    }
}

void InputMaster::createInput() {
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    const bool buttons = settings && settings->inputType() == INPUT_TYPE::BUTTONS;
    if (buttons) {
        input = std::make_unique<InputAllButtons>(*this);
    } else {
        input = std::make_unique<InputAccelerometer>(*this);
    }
    boundedSteer_ = buttons;
    keyboard = KeyboardInput{};
}

void InputMaster::updateInput() {
    if (!currentLayout && (gasButton || nitroButton)) {
        clearButtons(); // the layout went with its scene; its buttons are gone too
    }
    const engine::InputState* state = engine::Input::state();
    if (hornButton && keys.pressed(state, KEY_ACTION::HORN)) {
        hornButton->click();
    }
    if (keys.pressed(state, KEY_ACTION::RECENTRE)) {
        recentreTilt();
    }
    Controls onScreen;
    if (input) {
        input->updateInput();
        onScreen = input->getInput(); // also when the kind skipped its update
    }
    if (BaseInput::isGateOpen()) {
        const SettingsDataContainer* settings = SettingsDataContainer::instance;
        keyboard.updateInput(settings ? settings->buttonsSensitivity : 1.0f, keys);
    }
    control = keyboard.merge(onScreen, boundedSteer_);
}

} // namespace velkora
