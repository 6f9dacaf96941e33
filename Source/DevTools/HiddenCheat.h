#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/PointerEvents.h"

namespace velkora {

// The developer's money cheat on a hidden control: five taps in a row, each less than 2 s (real
// time) after the one before, give 50,000 cash and 1,000 diamonds; every press of F1 gives 1,000
// cash. Live only while the run stands in for the editor (--dev); otherwise it does nothing. The
// money goes into the profile in memory, saved with it by the data master.
class HiddenCheat : public engine::Component, public engine::IPointerClickHandler {
public:
    static constexpr int kTaps = 5;
    static constexpr float kMaxTapGap = 2.0f; // seconds
    static constexpr int kTapCash = 50000;
    static constexpr int kTapDiamonds = 1000;
    static constexpr int kKeyCash = 1000;

    int taps = 0;           // taps of the current series
    float lastTapAt = 0.0f; // real time of the last one

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // One tap at real time `now`; true when it completes a series and pays.
    bool tap(float now);

protected:
    void update() override;
};

} // namespace velkora
