/*
 * Pays cheat money by two routes, a tap series and a key press; both need an editor run and a live
 * profile instance, and change only its balances.
 */
#include "Source/DevTools/HiddenCheat.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Source/DataControl/ProfileDataContainer.h"

namespace velkora {

void HiddenCheat::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    tap(engine::Time::realtimeSinceStartup());
}

bool HiddenCheat::tap(float now) {
    ProfileDataContainer* profile = ProfileDataContainer::instance;
    if (!runtime().isEditor() || !profile) {
        return false;
    }
    // Taps at 0, 1.5 and 4 s count 1, 2, then 1 again: the 2.5 s gap makes the late tap the first
    // of a new series.
    taps = taps > 0 && now - lastTapAt < kMaxTapGap ? taps + 1 : 1;
    lastTapAt = now;
    if (taps < kTaps) {
        return false;
    }
    // Cleared so that the next payout takes five new taps.
    taps = 0;
    profile->addUserCash(kTapCash);
    profile->addUserDiamonds(kTapDiamonds);
    engine::Log::info("Cheat: +50000 cash, +1000 diamonds");
    return true;
}

void HiddenCheat::update() {
    if (!engine::Input::getKeyDown(engine::Key::F1) || !runtime().isEditor()) {
        return;
    }
    if (ProfileDataContainer* profile = ProfileDataContainer::instance) {
        profile->addUserCash(kKeyCash);
        engine::Log::info("Cheat: +1000 cash");
    }
}

} // namespace velkora
