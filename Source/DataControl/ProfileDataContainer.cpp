/*
 * Keeps balances and best scores in memory and copies them to and from the preference store.
 * Changes made by the add, subtract and score methods stay in memory until saveContainer runs, and
 * a load before that overwrites them. A reset saves by itself, so the next load returns the
 * starting balance.
 */
#include "Source/DataControl/ProfileDataContainer.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"
#include "Source/DataControl/PreferenceKeys.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace velkora {

namespace {
// Balances saturate instead of wrapping, so a huge reward can't turn them negative.
int clampToInt(int64_t v) {
    // The caller must do its sum in 64 bits before passing it in; an int sum would already have
    // overflowed. INT_MAX + 1 arrives as 2147483648 and leaves as 2147483647.
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}
} // namespace

ProfileDataContainer::~ProfileDataContainer() {
    if (instance == this) {
        instance = nullptr;
    }
}

void ProfileDataContainer::addUserCash(int amount) {
    userCash = clampToInt(int64_t{userCash} + amount);
}

void ProfileDataContainer::addUserDiamonds(int amount) {
    userDiamonds = clampToInt(int64_t{userDiamonds} + amount);
}

void ProfileDataContainer::subtractCash(int amount) {
    // The floor is applied after the clamp: 100 minus 250 gives -150 and ends as 0. A negative
    // amount raises the balance, so 100 minus -50 gives 150.
    userCash = std::max(0, clampToInt(int64_t{userCash} - amount));
}

void ProfileDataContainer::subtractDiamonds(int amount) {
    userDiamonds = std::max(0, clampToInt(int64_t{userDiamonds} - amount));
}

void ProfileDataContainer::setHighestScoreOneWay(int amount) {
    // An equal or lower score changes nothing: a best of 900 survives 850 and 900, and 950
    // replaces it.
    if (amount > highestScoreOneWay) {
        highestScoreOneWay = amount;
    }
}

void ProfileDataContainer::setHighestScoreTwoWays(int amount) {
    if (amount > highestScoreTwoWays) {
        highestScoreTwoWays = amount;
    }
}

void ProfileDataContainer::initializeContainer() {
    instance = this;
}

void ProfileDataContainer::saveContainer() {
    engine::Preferences::setInt(PreferenceKeys::USER_CASH, userCash);
    engine::Preferences::setInt(PreferenceKeys::USER_DIAMONDS, userDiamonds);
    engine::Preferences::setInt(PreferenceKeys::HIGHSCORE_ONE_WAY, highestScoreOneWay);
    engine::Preferences::setInt(PreferenceKeys::HIGHSCORE_TWO_WAYS, highestScoreTwoWays);
    // The profile is saved at once when a reward is booked; that has to reach the disk.
    engine::Preferences::save();
    engine::Log::info("Saved profile");
}

void ProfileDataContainer::loadContainer() {
    // An absent key gives 0, not the 500 the member starts with, because the fallback passed here
    // replaces the member's value.
    userCash = engine::Preferences::getInt(PreferenceKeys::USER_CASH, PreferenceKeys::USER_CASH_DEFAULT);
    userDiamonds =
        engine::Preferences::getInt(PreferenceKeys::USER_DIAMONDS, PreferenceKeys::USER_DIAMONDS_DEFAULT);
    highestScoreOneWay = engine::Preferences::getInt(PreferenceKeys::HIGHSCORE_ONE_WAY,
                                                     PreferenceKeys::HIGHSCORE_ONE_WAY_DEFAULT);
    highestScoreTwoWays = engine::Preferences::getInt(PreferenceKeys::HIGHSCORE_TWO_WAYS,
                                                      PreferenceKeys::HIGHSCORE_TWO_WAYS_DEFAULT);
    engine::Log::info("Loaded profile");
}

// Creating the data also overwrites the stored profile, since the reset saves.
void ProfileDataContainer::createContainerData() {
    resetContainer();
}

void ProfileDataContainer::resetContainer() {
    engine::Log::info("Reset Profile");
    userCash = kFirstLaunchCash;
    userDiamonds = kFirstLaunchDiamonds;
    highestScoreOneWay = 0;
    highestScoreTwoWays = 0;
    // Without this save the starting balance would exist only in memory, and the next load would
    // bring back the old stored values, or zeros on an empty store.
    saveContainer();
}

} // namespace velkora
