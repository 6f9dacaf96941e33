/*
 * Holds the driving state of the player's car in one object that its modules and outside readers
 * share. Control input, limits, gears and status flags sit in protected fields behind small
 * accessors, most of which do no checking. A concrete car fills in the four pure virtual hooks for
 * building and updating itself. Other objects learn of the car through the static onPlayerRef
 * event rather than by searching for it, then poll its getters each frame, as the smoke and the
 * speed trails do.
 */
#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/DataControl/CarRecords.h"
#include "Source/InputControl/Controls.h"
#include "Source/Utilities/CustomMono.h"
#include "Source/Utilities/IMessaging.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class MeshRenderer;
}

namespace velkora {

// Forward declarations are enough here because the header only holds pointers to these types; code
// that uses their members needs the full headers.
class IModule;
class SpeedModule;
class GearboxModule;
class CarLights;
class WheelObject;

enum class AXLE { FRONT = 0, REAR = 1 };

// Both wheel pointers are null until the car is built, so an Axle made by default has a type but
// no wheels.
struct Axle {
    AXLE axleType = AXLE::FRONT;
    WheelObject* leftWheel = nullptr;  // wheel models are children of the car
    WheelObject* rightWheel = nullptr;
};

struct CarWheels {
    std::vector<Axle> axles;
    float wheelTurnAngle = 20.0f;
};

struct CarPhysics {
    float vehicleMass = 1000.0f;
    float forwardTiltAmount = 0.4f;
    float sideTiltAmount = 10.0f;
};

struct CarBody {
    engine::Transform* vehicleBodyTransform = nullptr; // the body node that tilts (a child)
    engine::MeshRenderer* vehicleMesh = nullptr;
    glm::vec4 paintColor{1.0f};
};

// The delegate of the player-car announcement: the car itself.
using onPlayer = engine::StaticEvent<engine::Component*>;

// The player's car: a shell around five modules (tilt, motion, speed, handling, gearbox).
// It never advances along the road; its forward speed is the road's speed, the game data's
// `tilesMoveSpeed`, reached through RawDrivingSpeed.
class BasePlayerCar : public CustomMono, public IMessaging {
public:
    // Being static, the event exists before any car does, so cameras and effects can add
    // themselves first and receive the car later. The payload is a plain Component pointer; a
    // listener that needs the car's own members has to cast it, as SpeedTrailObejct does.
    static inline onPlayer onPlayerRef{"BasePlayerCar", "onPlayerRef", "onPlayer",
                                       "No listeners found for event 'onPlayerRef'"};

    ~BasePlayerCar() override;

    CarSpecifications carSpecs;
    PermanentCarData carData;
    CarWheels carWheels;
    CarPhysics carPhysics;
    CarBody carBody;
    CarDashBoard carDashboard;
    CarAudio carAudio;
    CarLights* carLights = nullptr;

    std::vector<IModule*> modules; // tilt, motion, speed, handling, gearbox
    IModule* tiltModule = nullptr;
    IModule* motionModule = nullptr;
    IModule* speedModule = nullptr;
    IModule* handlingModule = nullptr;
    IModule* gearboxModule = nullptr;
    // Typed as the concrete class, so its own members can be reached without a cast from IModule.
    SpeedModule* speedModuleTyped = nullptr;
    GearboxModule* gearboxModuleTyped = nullptr;

    virtual BasePlayerCar* childClass() = 0;
    virtual void initializeComponents() = 0;
    virtual void initializeVehicle() = 0;
    virtual void updateVehicle() = 0;

    void initializeSpecifications(const CarSpecifications& specs, const PermanentCarData& data);
    // Takes the car out of the player's control; it drifts back at 3 + moveBackSpeed units/s.
    void initializeHitAccident(float moveBackSpeed);
    void revive();

    // Properties.
    float RawDrivingSpeed() const;
    void setRawDrivingSpeed(float value);
    // This is the shown speed, on a different scale from the raw one: the speed trails compare it
    // with 60, while the smoke compares the raw speed with 20. Thresholds for one do not fit the
    // other.
    float RealDrivingSpeed() const;
    float WheelTurnAngle() const;
    uint16_t MaximalRawCarSpeed() const { return maximalRawCarSpeed_; }
    // The 16-bit parameter holds 0 to 65535, and larger or negative numbers wrap: passing 65536
    // stores 0. The braking and handling setters below share this range.
    void setMaximalRawCarSpeed(uint16_t v) { maximalRawCarSpeed_ = v; }
    uint16_t CurrentBrakingVal() const { return currentBrakingVal_; }
    void setCurrentBrakingVal(uint16_t v) { currentBrakingVal_ = v; }
    uint16_t CurrentHandlingVal() const { return currentHandlingVal_; }
    void setCurrentHandlingVal(uint16_t v) { currentHandlingVal_ = v; }
    // Hands out the shared array itself, so a write through this pointer changes the game data
    // too. It is null until setGearRatios has been called.
    std::vector<float>* GearRatios() const { return gearRatios_; }
    // Keeps only the pointer, so the vector has to outlive the car's use of it.
    void setGearRatios(std::vector<float>* ratios) { gearRatios_ = ratios; }
    uint8_t CurrentRealGear() const { return currentRealGear_; }
    // Not a plain store, because a higher gear than the current one triggers onUpShift. The type
    // is unsigned, so subtracting 1 from gear 0 would pass 255 and count as an up-shift.
    void setCurrentRealGear(uint8_t gear);
    uint8_t CurrentRawGear() const { return currentRawGear_; }
    void setCurrentRawGear(uint8_t gear) { currentRawGear_ = gear; }
    float SteerValue() const { return steerValue_; }
    void setSteerValue(float v) { steerValue_ = v; }
    bool IsControllable() const { return isControllable_; }
    void setIsControllable(bool v) { isControllable_ = v; }
    bool IsChangingGear() const { return isChangingGear_; }
    void setIsChangingGear(bool v) { isChangingGear_ = v; }
    bool IsBraking() const { return isBraking_; }
    // Skid marks do not depend on this flag: SkidMarksObject tests the drive input itself, so
    // setting it alone shows no mark.
    void setIsBraking(bool v) { isBraking_ = v; }
    bool IsGivingGas() const { return isGivingGas_; }
    void setIsGivingGas(bool v) { isGivingGas_ = v; }
    bool WasBumperHit() const { return wasBumperHit_; }
    void setWasBumperHit(bool v) { wasBumperHit_ = v; }
    bool IsSlipping() const { return isSlipping_; }
    void setIsSlipping(bool v) {
        if (isSlipping_ != v) {
            isSlipping_ = v;
        }
    }
    float HorizontalVelocityDelta() const { return horizontalVelocityDelta_; }
    void setHorizontalVelocityDelta(float v) { horizontalVelocityDelta_ = v; }
    // A read-only view of the live controls, not a snapshot; its values change as the car updates
    // them.
    const Controls& controls() const { return controls_; }
    float pushBackSpeed() const { return pushBackSpeed_; }

    void subscribe() override;
    void unsubscribe() override;

protected:
    // Called on an up-shift (CurrentRealGear set higher): the gearbox's gear change.
    virtual void onUpShift() {}

    Controls controls_;
    uint16_t maximalRawCarSpeed_ = 0;
    uint16_t currentBrakingVal_ = 0;
    uint16_t currentHandlingVal_ = 0;
    std::vector<float>* gearRatios_ = nullptr; // the game data's array, shared
    uint8_t currentRealGear_ = 0;
    uint8_t currentRawGear_ = 0;
    float steerValue_ = 0.0f;
    bool isControllable_ = true;
    bool isChangingGear_ = false;
    bool isBraking_ = false;
    bool isGivingGas_ = false;
    bool wasBumperHit_ = false;
    bool isSlipping_ = false;
    float horizontalVelocityDelta_ = 0.0f;
    float lastX_ = 0.0f;
    float previousX_ = 0.0f;
    glm::vec3 edgePointPosition_{0.0f};
    float edgeAbsX_ = 0.0f;
    glm::vec3 clampedPosition_{0.0f};
    float pushBackSpeed_ = 0.0f;
    glm::vec3 pushBackVector_{0.0f};
    float enginePitch_ = 1.0f;
    float lowerShiftSpeed_ = 0.0f;
    float upperShiftSpeed_ = 0.0f;
    bool gearShiftSoundLatch_ = false;
    // Kept per side because braking can show both marks at once, and each mark then ends by its
    // own counter.
    bool slippingLeft_ = false;
    bool slippingRight_ = false;

    // Event handlers.
    void receiveEdgePoint(engine::Transform* edge);
    // One handler fits both the begin and the end event of a side, since SkidMarks raises true for
    // the first and false for the second.
    void receiveSkidLeft(bool isOn) { slippingLeft_ = isOn; }
    void receiveSkidRight(bool isOn) { slippingRight_ = isOn; }
    void playHitSound() {}
    void playCrashSound() {}
};

} // namespace velkora
