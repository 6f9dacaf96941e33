#pragma once

#include "Source/UI/Base/BasePanel.h"

#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace velkora {

// The pop-up of a failed purchase: how much cash and how many diamonds are missing.
class PopUpAddCash : public BasePanel {
public:
    static constexpr const char* NEED_MORE_BOTH = "IAP/NEED_MORE_BOTH";
    static constexpr const char* NEED_MORE_CASH = "IAP/NEED_MORE_CASH";
    static constexpr const char* NEED_MORE_DIA = "IAP/NEED_MORE_DIA";

    engine::Text* popUpMessageText = nullptr;
    std::string message;
    std::int32_t moneyToAdd = 0;
    std::int32_t diaToAdd = 0;
    std::int32_t itemPrice = 0;
    std::int32_t moneyPresent = 0;
    std::int32_t itemPriceDia = 0;
    std::int32_t diaPresent = 0;

    void setPanelData(int cashprice, int diaprice);

    // The term of the message for the two shortfalls ("" when nothing is missing).
    static const char* messageTerm(int moneyToAdd, int diaToAdd);
    // The localized text of the term with {0} and {1} filled in, both numbers red at size 25.
    static std::string formatMessage(const std::string& text, int moneyToAdd, int diaToAdd);
};

} // namespace velkora
