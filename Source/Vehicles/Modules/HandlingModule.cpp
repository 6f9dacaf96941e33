/*
 * Applies the frame's steering in two steps: the car is shifted sideways, then its rotation is set
 * from the steer value. steer has to run first, because turnBodyOnSteer reads back the value it
 * stored on the car.
 */
#include "Source/Vehicles/Modules/HandlingModule.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/UtilityMethods.h"
#include "Source/Vehicles/BasePlayerCar.h"

namespace velkora {

void HandlingModule::initializeModule() {
    BasePlayerCar& car = master();
    car.setCurrentHandlingVal(car.carSpecs.handling);
    // Without a container the values of a freshly built one are used.
    const GameDataContainer* data = GameDataContainer::instance;
    GameDataContainer defaults;
    const GameDataContainer& gd = data ? *data : defaults;
    handlingMinTargetVal = gd.minHandlingMappedApplyVal;
    handlingMaxTargetVal = gd.maxHandlingMappedApplyVal;
    handlingUpgradeContrVal = UtilityMethods::getMappedValue(
        car.CurrentHandlingVal(), minUpgradeVal, maxUpgradeVal, handlingMinTargetVal, handlingMaxTargetVal);
    handlingTweakVal = gd.translateSpeed;
    turnAngle = gd.steerBodyTurnAngle;
}

void HandlingModule::updateModule(Controls controls) {
    controls_ = controls;
    steer(controls);
    turnBodyOnSteer();
}

void HandlingModule::steer(Controls controls) {
    BasePlayerCar& car = master();
    car.setSteerValue(controls.steerInput);
    steerVector.x = car.SteerValue() * handlingUpgradeContrVal * handlingTweakVal * engine::Time::deltaTime();
    car.transform().translate(glm::vec3(steerVector.x, 0.0f, 0.0f), true);
}

void HandlingModule::turnBodyOnSteer() {
    BasePlayerCar& car = master();
    // Keeps the full turn even at the edge, where only the yaw is zeroed: a steer of -0.5 with a
    // turn angle of 10 gives -5.
    turnDegreesApplied = car.SteerValue() * turnAngle;
    // The edge clamp of the previous frame: the nose points ahead while the car rubs the edge.
    const float yaw = car.WasBumperHit() ? 0.0f : turnDegreesApplied;
    turnEulers = glm::vec3(0.0f, yaw, 0.0f);
    turnRotation = turnRotationOf_(turnEulers);
    // Replaces the whole rotation, so the car's own pitch and roll become zero; the tilt module
    // leans the separate body transform.
    car.transform().setRotation(turnRotation);
}

} // namespace velkora
