#pragma once

#include "Source/InputControl/Controls.h"

namespace engine {
class SceneObject;
class UiSystem;
} // namespace engine

namespace velkora {

class InputMaster;
class UIButton;

// One way of turning the player's touches and tilt into a Controls record. The kind keeps
// its ramps and smoothing for its lifetime; replacing it restarts them from zero.
class BaseInput {
public:
    explicit BaseInput(InputMaster& master) : master_(master) {}
    virtual ~BaseInput() = default;
    BaseInput(const BaseInput&) = delete;
    BaseInput& operator=(const BaseInput&) = delete;

    float driveInput = 0.0f;
    float steerInput = 0.0f;
    bool isUsingHorn = false;

    virtual void updateInput() = 0;
    virtual Controls getInput() const { return Controls(driveInput, steerInput, isUsingHorn); }

    // Input is read only while a race runs: not while the game is (nearly) frozen, nor once
    // the race is ending or over. Closed, every kind keeps its last values.
    static bool isGateOpen();

protected:
    // One pair of opposed ramps, as the pedals and the steering buttons use them: `up` rises
    // to 1 while `positive` is held and falls back otherwise, `down` sinks to -1 while
    // `negative` is held and comes back otherwise, each at its sensitivity per second of
    // scaled time. Held buttons are made to look pressed. Returns up + down.
    float stepRamps(bool positive, bool negative, float posSens, float negSens, float& up, float& down,
                    UIButton* positiveButton, UIButton* negativeButton);

    // Between these two, the held buttons' selection changes are gathered and the UI's selected
    // object is set once to where they lead: a frame holding the gas and a steering button
    // then leaves the selection (and every control's look) alone instead of moving it twice.
    void beginHeldLooks();
    void endHeldLooks();

    InputMaster& master_;

private:
    void showHeld(UIButton* button, bool held);

    bool gathering_ = false;
    engine::UiSystem* ui_ = nullptr;           // while gathering
    engine::SceneObject* selection_ = nullptr; // the selection the gathered changes lead to
};

} // namespace velkora
