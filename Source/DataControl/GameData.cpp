/*
 * Holds the two daily reward tables: index 3 pays 800 cash and no diamonds, index 6 no cash and 10
 * diamonds.
 */
#include "Source/DataControl/GameData.h"

namespace velkora {

const std::array<int, 7>& GameData::rewardCashValues() {
    static const std::array<int, 7> values{200, 300, 0, 800, 1200, 2000, 0};
    return values;
}

const std::array<int, 7>& GameData::rewardDiamondValues() {
    static const std::array<int, 7> values{0, 0, 5, 0, 0, 0, 10};
    return values;
}

} // namespace velkora
