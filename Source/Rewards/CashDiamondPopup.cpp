#include "Source/Rewards/CashDiamondPopup.h"

#include "Engine/UI/Text.h"

#include <string>

namespace velkora {

namespace {
void show(engine::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) {
        o->setActive(on);
    }
}
} // namespace

void CashDiamondPopup::ClaimDisplay(int cashAmount, int diamondAmount) {
    for (engine::SceneObject* o : otherContent) {
        show(o, false);
    }
    if (txtCashAmount) {
        txtCashAmount->setText("+$" + std::to_string(cashAmount));
    }
    if (txtDiamondAmount) {
        txtDiamondAmount->setText("+" + std::to_string(diamondAmount));
    }
    SetCashGroupActive(cashAmount > 0);
    SetDiamondGroupActive(diamondAmount > 0);
}

void CashDiamondPopup::SetCashGroupActive(bool active) {
    show(cashGroup, active);
}

void CashDiamondPopup::SetDiamondGroupActive(bool active) {
    show(diamondGroup, active);
}

} // namespace velkora
