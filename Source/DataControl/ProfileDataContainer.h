#pragma once

#include "Source/DataControl/BaseDataContainer.h"

namespace velkora {

// The player's cash, diamonds and best scores, kept in the preference store.
class ProfileDataContainer : public BaseDataContainer {
public:
    static inline ProfileDataContainer* instance = nullptr;

    // Replaced by the stored values on every load.
    int userCash = 500;
    int userDiamonds = 8;
    int highestScoreOneWay = 0;
    int highestScoreTwoWays = 0;

    static constexpr int kFirstLaunchCash = 250;
    static constexpr int kFirstLaunchDiamonds = 3;

    ProfileDataContainer() = default;
    ~ProfileDataContainer() override;
    ProfileDataContainer(const ProfileDataContainer&) = delete;
    ProfileDataContainer& operator=(const ProfileDataContainer&) = delete;

    int getUserCash() const { return userCash; }
    int getUserDiamonds() const { return userDiamonds; }
    // No limit either way: a negative amount lowers the balance.
    void addUserCash(int amount);
    void addUserDiamonds(int amount);
    // Never below 0: a result at or below 0 becomes 0.
    void subtractCash(int amount);
    void subtractDiamonds(int amount);
    // Kept only when greater than the stored best.
    void setHighestScoreOneWay(int amount);
    void setHighestScoreTwoWays(int amount);

    void initializeContainer() override;
    // Writes the four keys and flushes the store to disk at once.
    void saveContainer() override;
    void loadContainer() override;
    void createContainerData() override;
    // First-launch balance (250 cash, 3 diamonds, no best scores), saved at once.
    void resetContainer() override;
};

} // namespace velkora
