/*
 * Drives the garage scene: button events change the selected indices or buy an upgrade, and
 * update() carries the result on to the models, the published panel values and the vehicle creator
 * record. An index may be out of range between an event and the next update(), so the lookups
 * check bounds and yield nullptr, and showSelection() brings the index back. Catalogue values
 * reach the models only through readCatalogue(), and the panels see them only after
 * publishPanelValues(). The helpers exist from start() on, so code that can run earlier tests them
 * first.
 */
#include "Source/GarageSystem/GarageMaster.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Scene/SceneCamera.h"
#include "Engine/Services/Services.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Audio/AudioObject.h"
#include "Source/DataControl/PreferenceKeys.h"
#include "Source/GarageSystem/Buttons/PaintButton.h"
#include "Source/GarageSystem/Buttons/WheelButton.h"
#include "Source/GarageSystem/GarageCar.h"
#include "Source/GarageSystem/GarageMerchant.h"
#include "Source/GarageSystem/GaragePaint.h"
#include "Source/GarageSystem/GarageSpawner.h"
#include "Source/GarageSystem/GarageSynchronizer.h"
#include "Source/GarageSystem/GarageWheel.h"
#include "Source/GarageSystem/Panels/PaintPanel.h"
#include "Source/GarageSystem/Panels/UpgradePanelNew.h"
#include "Source/GarageSystem/Panels/UpgradesPanel.h"
#include "Source/GarageSystem/Panels/WheelsPanel.h"
#include "Source/InputControl/SwipeHandler.h"
#include "Source/UI/Menu/UiMaster.h"
#include "Source/Vehicles/Cameras/OrbitalCamera.h"

#include <algorithm>
#include <cmath>

namespace velkora {

namespace {

// Yields nullptr for an index past the list, for a wheel copy that is absent or already destroyed,
// and for one without a GarageWheel component. Callers have to test the result.
GarageWheel* wheelOf(const std::vector<engine::WeakRef<engine::SceneObject>>& list, uint8_t index) {
    engine::SceneObject* wheel = index < list.size() ? list[index].get() : nullptr;
    return wheel ? wheel->getComponent<GarageWheel>() : nullptr;
}

// Runs for each car and paint every frame, so objects already in the wanted state are left alone.
void setActive(engine::SceneObject& object, bool active) {
    if (object.activeSelf() != active) {
        object.setActive(active);
    }
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr members point to types the
// header only forward-declares; destroying them needs the full definitions included above.
GarageMaster::GarageMaster() = default;
GarageMaster::~GarageMaster() = default;

void GarageMaster::singleton() {
    registerInstance(instance, this);
}

// The instance has to be registered before onEnable() runs, because that method subscribes only
// when `instance` is this object.
void GarageMaster::awake() {
    singleton();
    initializeCustomMono();
}

// Each listener added here needs its counterpart in unsubscribe(). The four panel events share one
// handler, so opening any of these panels drops locked previews.
void GarageMaster::subscribe() {
    UiMaster::onCarSwitch.add(this, &GarageMaster::updateCarSelectionIndex);
    WheelButton::onWheelSelect.add(this, &GarageMaster::updateWheelsSelectionIndex);
    PaintButton::onPaintSelect.add(this, &GarageMaster::updatePaintSelectionIndex);
    UpgradeButton::onUpgradeSelect.add(this, &GarageMaster::receiveUpgradeRequest);
    PaintPanel::onEnableEvent.add(this, &GarageMaster::resetSelections);
    WheelsPanel::onEnableEvent.add(this, &GarageMaster::resetSelections);
    UpgradesPanel::onEnableEvent.add(this, &GarageMaster::resetSelections);
    UpgradePanelNew::onEnableEvent.add(this, &GarageMaster::resetSelections);
}

void GarageMaster::unsubscribe() {
    UiMaster::onCarSwitch.remove(this, &GarageMaster::updateCarSelectionIndex);
    WheelButton::onWheelSelect.remove(this, &GarageMaster::updateWheelsSelectionIndex);
    PaintButton::onPaintSelect.remove(this, &GarageMaster::updatePaintSelectionIndex);
    UpgradeButton::onUpgradeSelect.remove(this, &GarageMaster::receiveUpgradeRequest);
    PaintPanel::onEnableEvent.remove(this, &GarageMaster::resetSelections);
    WheelsPanel::onEnableEvent.remove(this, &GarageMaster::resetSelections);
    UpgradesPanel::onEnableEvent.remove(this, &GarageMaster::resetSelections);
    UpgradePanelNew::onEnableEvent.remove(this, &GarageMaster::resetSelections);
}

void GarageMaster::onEnable() {
    if (instance.get() != this) {
        return; // a second garage master, being destroyed
    }
    subscribe();
}

// Only the registered instance stores the car and unsubscribes. A duplicate never subscribed, and
// would overwrite the stored choice with its own index.
void GarageMaster::onDisable() {
    if (instance.get() != this) {
        return;
    }
    // The garage reopens on the car last shown, owned or not.
    if (engine::Services::isOpen()) {
        engine::Preferences::setInt(PreferenceKeys::FAVORITE_CAR, carSelectionIndex);
    }
    unsubscribe();
}

// Stops buy requests as soon as destruction begins. The merchant's destructor unsubscribes again,
// which its own flag turns into a no-op.
void GarageMaster::onDestroy() {
    if (garageMerchant) {
        garageMerchant->unsubscribe();
    }
}

// The parents must exist before the spawner fills them. The merchant keeps a reference to this
// object and listens for buy requests from its construction on.
void GarageMaster::start() {
    garageSpawner = std::make_unique<GarageSpawner>();
    garageSync = std::make_unique<GarageSynchronizer>();
    garageMerchant = std::make_unique<GarageMerchant>(*this);
    swipeHandler = std::make_unique<SwipeHandler>();

    carsParent = runtime().createObject("CarsParent", &transform());
    paintsParent = runtime().createObject("PaintsParent", &transform());

    garageCars = garageSpawner->createBodiesObject(&carsParent->transform());
    paintsObjects = garageSpawner->createPaintsObjects(&paintsParent->transform());

    const int favorite =
        engine::Services::isOpen()
            ? engine::Preferences::getInt(PreferenceKeys::FAVORITE_CAR, PreferenceKeys::FAVORITE_CAR_DEFAULT)
            : PreferenceKeys::FAVORITE_CAR_DEFAULT;
    // The cast keeps the low 8 bits, and the stored number may exceed the current list of cars.
    // Nothing is checked here, since update() validates the index before using it.
    carSelectionIndex = static_cast<uint8_t>(favorite);
}

// ---------------------------------------------------------------- selection

void GarageMaster::updateCarSelectionIndex(const UiObject& val) {
    // The pointer form of any_cast gives nullptr on a type mismatch instead of throwing, so a
    // wrongly boxed value ends in the warning. The other handlers rely on this too.
    if (const int* dir = std::any_cast<int>(&val)) {
        // The result may lie outside the list until validateCarIndex() runs. With five cars, 4 + 1
        // gives 5, which becomes 0; 0 - 1 wraps to 255, which becomes 4.
        carSelectionIndex = static_cast<uint8_t>(carSelectionIndex + *dir);
    } else {
        engine::Log::warning("Car switch without a whole-number direction: ignored");
    }
}

void GarageMaster::updateWheelsSelectionIndex(const UiObject& val) {
    // Only an exact uint8_t matches; a boxed int is refused. The index is stored unchecked, and
    // showSelection() returns it to 0 when there is no such wheel set.
    if (const uint8_t* index = std::any_cast<uint8_t>(&val)) {
        wheelsSelectionIndex = *index;
    } else {
        engine::Log::warning("Wheel selection without an 8-bit index: ignored");
    }
}

void GarageMaster::updatePaintSelectionIndex(const UiObject& val) {
    if (const uint8_t* index = std::any_cast<uint8_t>(&val)) {
        paintSelectionIndex = *index;
    } else {
        engine::Log::warning("Paint selection without an 8-bit index: ignored");
    }
}

// Unlike a selection, which waits for the next update(), a valid request is charged and written at
// once.
void GarageMaster::receiveUpgradeRequest(const UiObject& value) {
    if (const UPGRADE_TYPE* type = std::any_cast<UPGRADE_TYPE>(&value)) {
        upgradeStats(*type);
    } else {
        engine::Log::warning("Upgrade request without an upgrade type: ignored");
    }
}

// Judges by the lock flags that readCatalogue() last copied into the models. The front-left wheel
// can speak for the whole set because all four corners receive the same flag. An index without a
// model is left for showSelection() to correct. The argument is unused, so update() can pass an
// empty one.
void GarageMaster::resetSelections(const UiObject& val) {
    (void)val;
    if (const GaragePaint* paint = shownPaint(); paint && !paint->isUnlocked) {
        paintSelectionIndex = 0;
    }
    if (const GarageCar* car = shownCar()) {
        if (const GarageWheel* wheel = wheelOf(car->wheelsFL, wheelsSelectionIndex);
            wheel && !wheel->isUnlocked) {
            wheelsSelectionIndex = 0;
        }
    }
}

// Boxes the index as the uint8_t the handler insists on. The cast drops higher bits, so 300 would
// select entry 44.
void GarageMaster::DoWheelSelect(int index) {
    updateWheelsSelectionIndex(UiObject(static_cast<uint8_t>(index)));
}

void GarageMaster::DoPaintSelect(int index) {
    updatePaintSelectionIndex(UiObject(static_cast<uint8_t>(index)));
}

// Power means the speed track here. The three DoUpgrade methods call upgradeStats() directly
// rather than raising the button event.
void GarageMaster::DoUpgradePower() {
    upgradeStats(UPGRADE_TYPE::SPEED);
}
void GarageMaster::DoUpgradeHandling() {
    upgradeStats(UPGRADE_TYPE::HANDLING);
}
void GarageMaster::DoUpgradeBraking() {
    upgradeStats(UPGRADE_TYPE::BRAKING);
}

// ---------------------------------------------------------------- upgrades

uint16_t GarageMaster::getNewStatsValue(uint16_t currentVal, uint16_t percentage, uint16_t maxValue) {
    // The factors cancel out, so `percentage` is a flat number of points, not a share of the
    // current value: 40 with 5 becomes 45, not 42. The sum is made in int so that it cannot wrap
    // at 16 bits before the clamp; 95 with 10 and a maximum of 100 becomes 100.
    const int step = static_cast<int>(std::lround(double(percentage) * 100.0 / 100.0));
    return static_cast<uint16_t>(std::clamp(int(currentVal) + step, 0, int(maxValue)));
}

// Runs the same calculation as a real upgrade and returns the difference, so a shortened last step
// is reported as such: 95 with a step of 10 and a limit of 100 gives 5.
uint16_t GarageMaster::GetUpgradeIncrementValue(UPGRADE_TYPE upgradeType) const {
    const GarageCar* car = shownCar();
    if (!car) {
        return 0;
    }
    uint16_t current = 0, limit = 0;
    switch (upgradeType) {
    case UPGRADE_TYPE::SPEED:
        current = car->speed;
        limit = car->speedLimitVal;
        break;
    case UPGRADE_TYPE::HANDLING:
        current = car->handling;
        limit = car->handlingLimitVal;
        break;
    case UPGRADE_TYPE::BRAKING:
        current = car->braking;
        limit = car->brakingLimitVal;
        break;
    default:
        return 0;
    }
    const int step = garageMerchant ? int(garageMerchant->upgradePercentage) : 0;
    const int gained = int(getNewStatsValue(current, static_cast<uint16_t>(step), limit)) - int(current);
    // A value above its limit gives a negative difference, for example 100 - 120 = -20. Without
    // the floor at 0 the cast would turn it into 65516.
    return static_cast<uint16_t>(std::max(0, gained));
}

// These setters write to the catalogue only. The GarageCar keeps its old value until
// readCatalogue() copies the new one back while that car is shown.
void GarageMaster::setUpgradedSpeedValue(uint8_t carIndex, uint16_t value) {
    if (garageSync) {
        garageSync->writeSpeedToCarsSpecsSlot(carIndex, value);
    }
}
void GarageMaster::setUpgradedHandlingValue(uint8_t carIndex, uint16_t value) {
    if (garageSync) {
        garageSync->writeHandlingToCarsSpecsSlot(carIndex, value);
    }
}
void GarageMaster::setUpgradedBrakingValue(uint8_t carIndex, uint16_t value) {
    if (garageSync) {
        garageSync->writeBrakingToCarsSpecsSlot(carIndex, value);
    }
}

// Gathers the track's figures, refuses a full track, takes the money and only then writes the new
// value, so a failed payment changes nothing.
void GarageMaster::upgradeStats(UPGRADE_TYPE requestUpgradeType) {
    if (!garageMerchant) {
        return;
    }
    // Read once, so that the limit, the current value and the final write all concern the same
    // car.
    const uint8_t car = carSelectionIndex;
    struct Track {
        uint16_t limit, current;
        uint32_t price;
        const char* fullWarning;
        const char* event;
        // The setter travels with the row, so payment, sound and writing below are shared by the
        // three tracks. A new track needs a row here and a case in GetUpgradeIncrementValue().
        void (GarageMaster::*write)(uint8_t, uint16_t);
    };
    Track t{};
    // The prices in these rows are the ones publishPanelValues() last stored, so the player is
    // charged what the panels were given to show.
    if (requestUpgradeType == UPGRADE_TYPE::BRAKING) {
        t = {getBrakingMaxValue(car),    getCurrentBrakingValue(car),
             brakingUpgradePrice,        "Braking upgrade has reached its limitations.",
             "garagebuy:upgrade:brakes", &GarageMaster::setUpgradedBrakingValue};
    } else if (requestUpgradeType == UPGRADE_TYPE::HANDLING) {
        t = {getHandlingMaxValue(car),     getCurrentHandlingValue(car),
             handlingUpgradePrice,         "Handling upgrade has reached its limitations.",
             "garagebuy:upgrade:handling", &GarageMaster::setUpgradedHandlingValue};
    } else if (requestUpgradeType == UPGRADE_TYPE::SPEED) {
        t = {getSpeedMaxValue(car),     getCurrentSpeedValue(car),
             speedUpgradePrice,         "Speed upgrade has reached its limitations.",
             "garagebuy:upgrade:speed", &GarageMaster::setUpgradedSpeedValue};
    } else {
        return;
    }
    // Also catches an index without a car model: limit and current value both read 0, the track
    // counts as full, and nothing is charged.
    if (t.current >= t.limit) {
        engine::Log::warning(t.fullWarning);
        return;
    }
    if (garageMerchant->upgradeTransaction(t.price)) {
        AnalyticsHelper::SendDesignEvent(t.event);
        if (AudioObject* audio = AudioObject::instance.get()) {
            audio->playUpgradeSound();
        }
        (this->*t.write)(
            car,
            getNewStatsValue(t.current, static_cast<uint16_t>(garageMerchant->upgradePercentage), t.limit));
    } else {
        // The pop-up takes signed numbers, so the price is capped at the largest int. Upgrades
        // cost cash only, hence the 0 for diamonds.
        garageMerchant->triggerAddCashPopUp(static_cast<int>(std::min<uint32_t>(t.price, 0x7fffffff)), 0);
        // upgradeTransaction() plays no sound of its own, unlike purchaseTransaction(), so the
        // sound for a refusal is played here.
        if (AudioObject* audio = AudioObject::instance.get()) {
            audio->playClickSound();
        }
    }
}

// ---------------------------------------------------------------- queries

GarageCar* GarageMaster::carAt(uint8_t index) const {
    // nullptr covers both an index past the list and a slot whose template was unusable. The value
    // getters below turn either into 0.
    return index < garageCars.size() ? garageCars[index] : nullptr;
}

GarageCar* GarageMaster::shownCar() const {
    return carAt(carSelectionIndex);
}

GaragePaint* GarageMaster::shownPaint() const {
    return paintSelectionIndex < paintsObjects.size() ? paintsObjects[paintSelectionIndex] : nullptr;
}

// The front-left copy stands for the whole set when the composition is published. The result is
// also nullptr when that copy is absent.
engine::SceneObject* GarageMaster::shownFrontLeftWheel() const {
    const GarageCar* car = shownCar();
    return car && wheelsSelectionIndex < car->wheelsFL.size() ? car->wheelsFL[wheelsSelectionIndex].get()
                                                              : nullptr;
}

uint16_t GarageMaster::getSpeedDefaultValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->speedDefalutVal : 0;
}
uint16_t GarageMaster::getCurrentSpeedValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->speed : 0;
}
uint16_t GarageMaster::getSpeedMaxValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->speedLimitVal : 0;
}
uint16_t GarageMaster::getHandlingDefaultValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->handlingDefaultVal : 0;
}
uint16_t GarageMaster::getCurrentHandlingValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->handling : 0;
}
uint16_t GarageMaster::getHandlingMaxValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->handlingLimitVal : 0;
}
uint16_t GarageMaster::getBrakingDefaultValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->brakingDefaultVal : 0;
}
uint16_t GarageMaster::getCurrentBrakingValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->braking : 0;
}
uint16_t GarageMaster::getBrakingMaxValue(uint8_t i) const {
    const GarageCar* c = carAt(i);
    return c ? c->brakingLimitVal : 0;
}

CarSpecifications GarageMaster::getCurrentCarSpecs(uint8_t carIndex) const {
    const GarageCar* c = carAt(carIndex);
    if (!c) {
        return {};
    }
    // A limit below its default (an authoring slip) yields the default.
    auto within = [](uint16_t v, uint16_t lo, uint16_t hi) { return std::max(lo, std::min(v, hi)); };
    // With a default of 50 and a limit of 100, a speed of 130 gives 100 and a speed of 30 gives
    // 50. std::clamp would be undefined for a limit below the default, which is why `within`
    // combines min and max.
    return {within(c->speed, c->speedDefalutVal, c->speedLimitVal),
            within(c->handling, c->handlingDefaultVal, c->handlingLimitVal),
            within(c->braking, c->brakingDefaultVal, c->brakingLimitVal), c->isUnlocked};
}

// ---------------------------------------------------------------- every frame

void GarageMaster::validateCarIndex() {
    // Without cars there is no last index; size() - 1 would wrap and make 255 look valid.
    if (garageCars.empty()) {
        return;
    }
    const auto last = static_cast<uint8_t>(garageCars.size() - 1);
    if (carSelectionIndex > last) {
        // 255 is what one step back from car 0 leaves, so it means the last car. Any other
        // overshoot comes from stepping past the end or from an outdated stored index, and goes to
        // the first car.
        carSelectionIndex = carSelectionIndex == 255 ? last : 0;
    }
}

void GarageMaster::readCatalogue() {
    if (!garageSync) {
        return;
    }
    // Only the shown car, wheel set and paint are refreshed. The other models keep what they had
    // when last shown, so the per-index getters are current only for the shown car.
    if (GarageCar* car = shownCar()) {
        CarSpecifications spec;
        PermanentCarData dat;
        // The models are touched only when the read succeeds; otherwise they keep their previous
        // values.
        if (garageSync->synchronizeCarSpecs(carSelectionIndex, spec, dat)) {
            car->cruisespeed = dat.cruisespeed;
            car->speed = spec.speed;
            car->handling = spec.handling;
            car->braking = spec.braking;
            car->isUnlocked = spec.isUnlocked;
            car->speedLimitVal = dat.speedLimitVal;
            car->handlingLimitVal = dat.handlingLimitVal;
            car->brakingLimitVal = dat.brakingLimitVal;
            car->speedDefalutVal = dat.speedDefaultVal;
            car->handlingDefaultVal = dat.handlingDefaultVal;
            car->brakingDefaultVal = dat.brakingDefaultVal;
            car->price = dat.price;
            car->diaprice = dat.diaprice;
        }
        WheelSpecifications wheelSpecs;
        uint32_t wheelPrice = 0;
        if (garageSync->synchronizeWheels(wheelsSelectionIndex, wheelSpecs, wheelPrice)) {
            // Each corner has its own wheel copy with its own GarageWheel, so lock state and price
            // go to all four. A missing copy is skipped.
            for (const auto* list : {&car->wheelsFL, &car->wheelsFR, &car->wheelsRL, &car->wheelsRR}) {
                if (GarageWheel* wheel = wheelOf(*list, wheelsSelectionIndex)) {
                    wheel->isUnlocked = wheelSpecs.isUnlocked;
                    wheel->price = wheelPrice;
                }
            }
        }
    }
    if (GaragePaint* paint = shownPaint()) {
        PaintSpecifications paintSpecs;
        uint32_t paintPrice = 0;
        if (garageSync->synchronizePaints(paintSelectionIndex, paintSpecs, paintPrice)) {
            paint->isUnlocked = paintSpecs.isUnlocked;
            paint->price = paintPrice;
        }
    }
}

void GarageMaster::showSelection() {
    validateCarIndex();
    for (size_t i = 0; i < garageCars.size(); ++i) {
        if (garageCars[i]) {
            setActive(garageCars[i]->sceneObject(), i == carSelectionIndex);
        }
    }
    const GarageCar* first = garageCars.empty() ? nullptr : garageCars.front();
    // The first car's front-left list sets the number of wheel sets for the whole garage. If that
    // car is missing the count is 0, and the wheel index falls back to 0.
    const size_t wheelSets = first ? first->wheelsFL.size() : 0;
    // Adding 1 to the index avoids subtracting from a count that may be 0. With seven sets, index
    // 7 gives 8 > 7 and is reset, while index 6 stays.
    if (wheelsSelectionIndex + size_t(1) > wheelSets) {
        wheelsSelectionIndex = 0;
    }
    // Hidden cars get the wheel set too, so the chosen wheels are already in place when the player
    // switches cars.
    for (GarageCar* car : garageCars) {
        if (car) {
            car->visibleWheels(wheelsSelectionIndex);
        }
    }
    if (paintSelectionIndex + size_t(1) > paintsObjects.size()) {
        paintSelectionIndex = 0;
    }
    for (size_t i = 0; i < paintsObjects.size(); ++i) {
        if (paintsObjects[i]) {
            setActive(paintsObjects[i]->sceneObject(), i == paintSelectionIndex);
        }
    }
    GarageCar* car = shownCar();
    const GaragePaint* paint = shownPaint();
    // Paint is applied to the shown car only. After a switch the new body takes the selected
    // colour here, and the comparison spares the material on all other frames.
    if (car && paint && car->getPaint() != paint->paintColor) {
        car->setPaint(paint->paintColor);
    }
}

void GarageMaster::publishPanelValues() {
    // Without a shown car, wheel or paint, the matching fields keep their last values. The unlock
    // flags set in update() become false instead.
    const GarageCar* car = shownCar();
    if (car) {
        speed = car->speed;
        handling = car->handling;
        braking = car->braking;
        speedLimitVal = car->speedLimitVal;
        handlingLimitVal = car->handlingLimitVal;
        brakingLimitVal = car->brakingLimitVal;
        if (garageMerchant) {
            // The prices follow from the values just read, so an upgrade changes the next price on
            // the following frame. upgradeStats() charges exactly these fields.
            speedUpgradePrice = garageMerchant->updateUpgradePriceForSelection(
                car->speedDefalutVal, car->speed, car->speedLimitVal);
            handlingUpgradePrice = garageMerchant->updateUpgradePriceForSelection(
                car->handlingDefaultVal, car->handling, car->handlingLimitVal);
            brakingUpgradePrice = garageMerchant->updateUpgradePriceForSelection(
                car->brakingDefaultVal, car->braking, car->brakingLimitVal);
        }
        // At or past the limit: a value above it (a lowered limit) is full as well.
        isCurrentSpeedUpgradeFull = car->speed >= car->speedLimitVal;
        isCurrentHandlingUpgradeFull = car->handling >= car->handlingLimitVal;
        isCurrentBrakingUpgradeFull = car->braking >= car->brakingLimitVal;
        selectedCarPrice = car->price;
        selectedCarDiaPrice = car->diaprice;
        if (const GarageWheel* wheel = wheelOf(car->wheelsFL, wheelsSelectionIndex)) {
            selectedWheelPrice = wheel->price;
            selectedWheelIsUnlocked = wheel->isUnlocked;
        }
    }
    if (const GaragePaint* paint = shownPaint()) {
        selectedPaintPrice = paint->price;
        selectedPaintIsUnlocked = paint->isUnlocked;
    }
}

void GarageMaster::turnCamera() {
    // Leaves before the swipe is read, so no movement is taken in while the splash panel is up.
    if (const engine::SceneObject* splash = splashPanel.get(); splash && splash->activeInHierarchy()) {
        return;
    }
    if (!swipeHandler) {
        return;
    }
    // Has to come before dx() and dy() are read, so that they describe this frame.
    swipeHandler->updateSwipe();
    engine::SceneCamera* camera = engine::SceneCamera::main();
    OrbitalCamera* orbital = camera ? camera->getComponent<OrbitalCamera>() : nullptr;
    if (!orbital) {
        engine::Log::info("Cam not found");
        return;
    }
    // Movement is added to the camera's target values, scaled by 0.4 and with the vertical
    // direction reversed: a swipe of 10 in both directions adds 4 to desiredAzi and takes 4 from
    // desiredLat.
    orbital->desiredAzi += swipeHandler->dx() * 0.4f;
    orbital->desiredLat += swipeHandler->dy() * -0.4f;
}

void GarageMaster::publishComposition() {
    const GarageCar* car = shownCar();
    if (!garageSync || !car) {
        return;
    }
    // The record is rewritten every frame from the current selection. The wheel is passed even
    // when it is nullptr, whereas without a paint model the paint entry is not touched.
    garageSync->updateVehicleCreatorBodyResource(&car->sceneObject());
    garageSync->updateVehicleCreatorWheelResource(shownFrontLeftWheel());
    if (const GaragePaint* paint = shownPaint()) {
        garageSync->updateVehicleCreatorPaintResource(&paint->sceneObject());
    }
    // The record receives values held between default and limit, while the panels are given the
    // car's raw values.
    const CarSpecifications specs = getCurrentCarSpecs(carSelectionIndex);
    garageSync->updateVehicleCreatorSpecsResources(specs.speed, specs.handling, specs.braking);
}

// The order matters: the index must be valid before the catalogue is read for it, and publishing
// needs both the fresh values and the indices settled by showSelection().
void GarageMaster::update() {
    validateCarIndex();
    readCatalogue();
    showSelection();
    publishPanelValues();
    turnCamera();
    const GarageCar* car = shownCar();
    isCurrentCarUnlocked = car && car->isUnlocked;
    const GarageWheel* wheel = car ? wheelOf(car->wheelsFL, wheelsSelectionIndex) : nullptr;
    isCurrentWheelPackUnlocked = wheel && wheel->isUnlocked;
    const GaragePaint* paint = shownPaint();
    isCurrentPaintUnlocked = paint && paint->isUnlocked;
    // A locked car cannot keep a locked paint or wheel preview. This precedes
    // publishComposition(), so the record already gets entry 0, while the models and the flags set
    // above follow on the next frame.
    if (car && !car->isUnlocked) {
        resetSelections(UiObject{});
    }
    publishComposition();
}

} // namespace velkora
