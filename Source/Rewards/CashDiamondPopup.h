#pragma once

#include "Engine/Core/Component.h"

#include <vector>

namespace engine {
class Text;
}

namespace velkora {

// The pop-up after a free reward: what was received, cash and diamonds each in its group.
class CashDiamondPopup : public engine::Component {
public:
    engine::SceneObject* cashGroup = nullptr;
    engine::SceneObject* diamondGroup = nullptr;
    engine::Text* txtCashAmount = nullptr;
    engine::Text* txtDiamondAmount = nullptr;
    // Whatever else the pop-up holds, hidden before each display.
    std::vector<engine::SceneObject*> otherContent;

    // Cash text "+$" and the amount, diamond text "+" and the amount; each group shown exactly
    // when its amount is above 0.
    void ClaimDisplay(int cashAmount, int diamondAmount);
    void SetCashGroupActive(bool active);
    void SetDiamondGroupActive(bool active);
};

} // namespace velkora
