/*
 * Polls the profile and writes its cash and diamond totals into two labels, so a changed balance
 * appears at the next refresh.
 */
#include "Source/UI/Menu/CashPanel.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/ProfileDataContainer.h"

#include <string>

namespace velkora {

void CashPanel::initializePanel() {
    if (!cashText) {
        engine::Log::error("Cash text element is null");
    }
}

void CashPanel::update() {
    // With counter and counterMax at 5, four updates only count down and the fifth refreshes.
    if (--counter <= 0) {
        refresh();
        counter = counterMax;
    }
}

void CashPanel::refresh() {
    const ProfileDataContainer* profile = ProfileDataContainer::instance;
    if (!profile) {
        return;
    }
    if (cashText) {
        cashText->setText(std::to_string(profile->getUserCash()));
    }
    if (diaText) {
        diaText->setText(std::to_string(profile->getUserDiamonds()));
    }
}

} // namespace velkora
