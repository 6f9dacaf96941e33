#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Source/InputControl/Controls.h"
#include "Source/InputControl/KeyboardInput.h"

#include <memory>

namespace velkora {

class UIButton;
class BaseInput;
class AccelerometerControls;
class ButtonsControls;

// The race scene's input: builds the on-screen controls layout of the chosen input type and
// turns it, every frame, into the `control` record the player's car reads. The desktop
// keyboard is merged in on top (see KeyboardInput); H clicks the horn button.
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

    InputMaster();
    ~InputMaster() override;

    // Rebuilds the layout and the input kind from the current settings (after the player
    // changed the input type); every ramp starts again from zero.
    void ReinitButtons();
    void initializeButtons();
    void createInput();
    void updateInput();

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
