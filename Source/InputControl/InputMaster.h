#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Source/InputControl/Controls.h"
#include "Source/InputControl/KeyBindings.h"
#include "Source/InputControl/KeyboardInput.h"
#include "Source/InputControl/TiltCalibration.h"

#include <memory>

namespace velkora {

class UIButton;
class BaseInput;
class AccelerometerControls;
class ButtonsControls;

// The race scene's input: builds the on-screen controls layout of the chosen input type and
// turns it, every frame, into the `control` record the player's car reads. The desktop
// keyboard and gamepad are merged in on top (see KeyboardInput); the horn key clicks the horn
// button and the recentre key takes the current tilt as level.
class InputMaster : public engine::Component {
public:
    static inline engine::WeakRef<InputMaster> instance;

    engine::Transform* controlsPanel = nullptr;
    // Buttons of the current layout (children of the layout object, which this master owns).
    // Cleared whenever the layout goes away.
    UIButton* steerLeftButton = nullptr;
    UIButton* steerRightButton = nullptr;
    UIButton* gasButton = nullptr;
    UIButton* brakeButton = nullptr;
    UIButton* hornButton = nullptr;
    UIButton* nitroButton = nullptr;
    std::unique_ptr<BaseInput> input;
    Controls control;
    AccelerometerControls* accelerometerControls = nullptr;
    ButtonsControls* buttonsControls = nullptr;
    engine::WeakRef<engine::SceneObject> currentLayout;
    KeyboardInput keyboard;
    // The player's keys and tilt calibration, read from the preference store at start.
    KeyBindings keys;
    TiltCalibration tilt;

    InputMaster();
    ~InputMaster() override;

    // Rebuilds the layout and the input kind from the current settings (after the player
    // changed the input type); every ramp starts again from zero.
    void ReinitButtons();
    void initializeButtons();
    void createInput();
    void updateInput();

    // Takes the device's current sideways acceleration as level and stores it.
    void recentreTilt();
    // Stores a tilt sensitivity factor (clamped to its range).
    void setTiltSensitivity(float factor);
    // Reads the keys and the tilt calibration again (after a settings screen changed them).
    void reloadPreferences();
    // Whether the nitro key or pad button is held (the speed module reads it with the button).
    bool nitroKeyHeld() const;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void clearButtons();
    bool boundedSteer_ = true; // the current kind's steering stays within -1..1
};

} // namespace velkora
