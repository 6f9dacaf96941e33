#pragma once

#include "Engine/Core/WeakRef.h"
#include "Source/DataControl/CarRecords.h"
#include "Source/GarageSystem/Buttons/UpgradeButton.h"
#include "Source/UI/Base/UiEventTypes.h"
#include "Source/Utilities/CustomMono.h"
#include "Source/Utilities/IMessaging.h"
#include "Source/Utilities/ISingleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velkora {

class GarageCar;
class GarageMerchant;
class GaragePaint;
class GarageSpawner;
class GarageSynchronizer;
class SwipeHandler;

// The garage scene's singleton. It shows one car of the catalogue with one wheel set and one
// paint, and every frame brings the shown models in line with the catalogue: what is visible,
// locked and priced, the car's performance values and the next upgrade prices, which the garage
// panels read. It also writes the shown composition into the catalogue's vehicle creator record,
// from which the race builds the player's car. Purchases go through its merchant; upgrades are
// its own. Everything changes the catalogue and the profile in memory only: the data master
// saves them.
class GarageMaster : public CustomMono, public IMessaging, public ISingleton {
public:
    static inline engine::WeakRef<GarageMaster> instance;

    std::vector<GarageCar*> garageCars;      // one per car slot; nullptr for an unusable template
    std::vector<GaragePaint*> paintsObjects; // one per paint slot; the same
    uint8_t carSelectionIndex = 0;
    uint8_t wheelsSelectionIndex = 0;
    uint8_t paintSelectionIndex = 0;

    // Published every frame for the panels and buttons.
    bool isCurrentCarUnlocked = false;
    bool isCurrentWheelPackUnlocked = false;
    bool isCurrentPaintUnlocked = false;
    uint16_t speed = 0, handling = 0, braking = 0;
    uint16_t speedLimitVal = 0, handlingLimitVal = 0, brakingLimitVal = 0;
    uint32_t speedUpgradePrice = 0, handlingUpgradePrice = 0, brakingUpgradePrice = 0;
    bool isCurrentSpeedUpgradeFull = false;
    bool isCurrentHandlingUpgradeFull = false;
    bool isCurrentBrakingUpgradeFull = false;
    uint32_t selectedCarPrice = 0, selectedCarDiaPrice = 0;
    uint32_t selectedWheelPrice = 0, selectedPaintPrice = 0;
    bool selectedWheelIsUnlocked = false, selectedPaintIsUnlocked = false;

    std::unique_ptr<GarageSpawner> garageSpawner;
    std::unique_ptr<GarageSynchronizer> garageSync;
    std::unique_ptr<GarageMerchant> garageMerchant;
    std::unique_ptr<SwipeHandler> swipeHandler;
    engine::SceneObject* carsParent = nullptr; // created at start, children of this object
    engine::SceneObject* paintsParent = nullptr;
    engine::WeakRef<engine::SceneObject> splashPanel; // while shown, swipes do not turn the camera

    // Opens the rating prompt if its conditions allow; called after every unlocked item. Set by
    // the scene that has a rating prompt; empty, nothing opens.
    std::function<void()> openRatingPanelIfPossible;

    GarageMaster();
    ~GarageMaster() override;

    void singleton() override;
    void subscribe() override;
    void unsubscribe() override;

    // Event handlers.
    void updateCarSelectionIndex(const UiObject& val);    // boxed int direction, 8-bit wrap
    void updateWheelsSelectionIndex(const UiObject& val); // boxed uint8_t index
    void updatePaintSelectionIndex(const UiObject& val);  // boxed uint8_t index
    void receiveUpgradeRequest(const UiObject& value);    // boxed UPGRADE_TYPE
    // Drops a locked paint preview, then a locked wheel preview (back to entry 0).
    void resetSelections(const UiObject& val);

    // For scene buttons.
    void DoWheelSelect(int index);
    void DoPaintSelect(int index);
    void DoUpgradePower();
    void DoUpgradeHandling();
    void DoUpgradeBraking();

    // Buys one step of a track of the shown car.
    void upgradeStats(UPGRADE_TYPE requestUpgradeType);
    // The value after one step: current + percentage, at most maxValue.
    static uint16_t getNewStatsValue(uint16_t currentVal, uint16_t percentage, uint16_t maxValue);
    // The points the next step of that track adds to the shown car.
    uint16_t GetUpgradeIncrementValue(UPGRADE_TYPE upgradeType) const;
    void setUpgradedSpeedValue(uint8_t carIndex, uint16_t value);
    void setUpgradedHandlingValue(uint8_t carIndex, uint16_t value);
    void setUpgradedBrakingValue(uint8_t carIndex, uint16_t value);

    // Of the car model at that index (0 without one).
    uint16_t getSpeedDefaultValue(uint8_t carIndex) const;
    uint16_t getCurrentSpeedValue(uint8_t carIndex) const;
    uint16_t getSpeedMaxValue(uint8_t carIndex) const;
    uint16_t getHandlingDefaultValue(uint8_t carIndex) const;
    uint16_t getCurrentHandlingValue(uint8_t carIndex) const;
    uint16_t getHandlingMaxValue(uint8_t carIndex) const;
    uint16_t getBrakingDefaultValue(uint8_t carIndex) const;
    uint16_t getCurrentBrakingValue(uint8_t carIndex) const;
    uint16_t getBrakingMaxValue(uint8_t carIndex) const;
    // Each track's current value within [default, limit], and the lock state.
    CarSpecifications getCurrentCarSpecs(uint8_t carIndex) const;

    // The shown models (nullptr when there is none).
    GarageCar* shownCar() const;
    GaragePaint* shownPaint() const;
    engine::SceneObject* shownFrontLeftWheel() const;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    GarageCar* carAt(uint8_t index) const;
    void validateCarIndex();
    void readCatalogue();
    void showSelection();
    void publishPanelValues();
    void turnCamera();
    void publishComposition();
};

} // namespace velkora
