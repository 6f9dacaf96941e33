#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

class UiRaceMaster;

// The resume countdown (3, 2, 1, a half-second gap, go). It counts in real time, since the
// game stands still while it runs, and hides its own object when the game resumes.
class Unpauser : public engine::Component {
public:
    UiRaceMaster* rm = nullptr; // the HUD master of the same layout
    float countdown = 3.3f;     // seconds
    float cdtimer = 0.0f;
    engine::SceneObject* txt = nullptr;  // the digit, with a Text and an authored TweenAnimation
    engine::SceneObject* txt2 = nullptr; // shown with the digit

protected:
    void onEnable() override;
    void update() override;

private:
    static void show(engine::SceneObject* o, bool on);
};

} // namespace velkora
