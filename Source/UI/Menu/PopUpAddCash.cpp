/*
 * Works out how much cash and how many diamonds the player lacks for a purchase, picks the
 * matching message and writes it with the amounts filled in.
 */
#include "Source/UI/Menu/PopUpAddCash.h"

#include "Engine/Localization/Localization.h"
#include "Engine/UI/Text.h"
#include "Source/DataControl/ProfileDataContainer.h"

namespace velkora {

namespace {
void replaceAll(std::string& s, std::string_view what, const std::string& with) {
    // The search resumes behind the inserted text, so a replacement is never scanned again and the
    // loop ends.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
        s.replace(at, what.size(), with);
    }
}
} // namespace

const char* PopUpAddCash::messageTerm(int money, int dia) {
    // Zero or a negative shortfall means the player has enough of that currency.
    if (money >= 1 && dia >= 1) {
        return NEED_MORE_BOTH;
    }
    if (money >= 1) {
        return NEED_MORE_CASH;
    }
    if (dia >= 1) {
        return NEED_MORE_DIA;
    }
    return "";
}

std::string PopUpAddCash::formatMessage(const std::string& text, int money, int dia) {
    std::string out = text;
    replaceAll(out, "{0}", "<size=25><color=red>" + std::to_string(money) + "</color></size>");
    replaceAll(out, "{1}", "<size=25><color=red>" + std::to_string(dia) + "</color></size>");
    return out;
}

void PopUpAddCash::setPanelData(int cashprice, int diaprice) {
    const ProfileDataContainer* profile = ProfileDataContainer::instance;
    // Without a profile both balances count as 0, so the full price is reported missing.
    moneyPresent = profile ? profile->getUserCash() : 0;
    diaPresent = profile ? profile->getUserDiamonds() : 0;
    itemPrice = cashprice;
    itemPriceDia = diaprice;
    // Prices of 500 cash and 0 diamonds against 200 and 5 give 300 and -5, which selects the cash
    // message.
    moneyToAdd = cashprice - moneyPresent;
    diaToAdd = diaprice - diaPresent;
    const std::string term = messageTerm(moneyToAdd, diaToAdd);
    message =
        term.empty() ? std::string() : formatMessage(engine::Localization::get(term), moneyToAdd, diaToAdd);
    if (popUpMessageText) {
        popUpMessageText->setRichText(true);
        popUpMessageText->setText(message);
    }
}

} // namespace velkora
