/*
 * Fills the reward pop-up and picks which currency groups it shows. ClaimDisplay() hides the other
 * content first, then sets both texts.
 */
#include "Source/Rewards/CashDiamondPopup.h"

#include "Engine/UI/Text.h"

#include <string>

namespace velkora {

void CashDiamondPopup::ClaimDisplay(int cashAmount, int diamondAmount) {
    for (engine::SceneObject* o : otherContent) {
        engine::setShown(o, false);
    }
    if (txtCashAmount) {
        txtCashAmount->setText("+$" + std::to_string(cashAmount));
    }
    if (txtDiamondAmount) {
        txtDiamondAmount->setText("+" + std::to_string(diamondAmount));
    }
    // Both texts are written even for 0; hiding the group keeps "+0" off screen. For 500 and 0,
    // just the cash group with "+$500" shows.
    SetCashGroupActive(cashAmount > 0);
    SetDiamondGroupActive(diamondAmount > 0);
}

void CashDiamondPopup::SetCashGroupActive(bool active) {
    engine::setShown(cashGroup, active);
}

void CashDiamondPopup::SetDiamondGroupActive(bool active) {
    engine::setShown(diamondGroup, active);
}

} // namespace velkora
