#pragma once

#include "Engine/Audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {
class AudioSource;
}

namespace velkora {

// Templates and sprites are referenced by name: a template's object name is the resource name
// the race and the garage look items up by.

// The player's progress on one car; also what the save file keeps per car.
struct CarSpecifications {
    uint16_t speed = 0;
    uint16_t handling = 0;
    uint16_t braking = 0;
    bool isUnlocked = false;

    friend bool operator==(const CarSpecifications&, const CarSpecifications&) = default;
};

// The authored, unchanging values of one car.
struct PermanentCarData {
    uint32_t price = 0;    // cash
    uint32_t diaprice = 0; // diamonds
    uint16_t speedDefaultVal = 0;
    uint16_t speedLimitVal = 0; // also the car's top raw speed
    uint16_t handlingDefaultVal = 0;
    uint16_t handlingLimitVal = 0;
    uint16_t brakingDefaultVal = 0;
    uint16_t brakingLimitVal = 0;
    uint16_t cruisespeed = 0; // shown units
    int maxhitpoints = 0;

    friend bool operator==(const PermanentCarData&, const PermanentCarData&) = default;
};

struct CarObject {
    std::string garageCarTemplate; // template carrying a GarageCar component
};

struct CarDataSlot {
    std::string slotName;
    CarObject carObject;
    CarSpecifications carSpecs;
    PermanentCarData carData;
};

struct WheelSpecifications {
    bool isUnlocked = false;

    friend bool operator==(const WheelSpecifications&, const WheelSpecifications&) = default;
};

struct WheelObjects {
    std::string garageWheelTemplate; // template carrying a GarageWheel component
    std::string wheelIconSprite;
};

struct WheelDataSlot {
    std::string slotName;
    WheelObjects wheelObject;
    WheelSpecifications wheelSpecs;
    uint32_t wheelprice = 0; // cash
};

struct PaintSpecifications {
    bool isUnlocked = false;

    friend bool operator==(const PaintSpecifications&, const PaintSpecifications&) = default;
};

struct PaintObject {
    std::string garagePaintTemplate;  // template carrying a GaragePaint component
    glm::vec4 garagePaintColor{0.0f}; // RGBA
};

struct PaintDataSlot {
    std::string slotName;
    PaintObject paintObject;
    PaintSpecifications paintSpecs;
    uint32_t paintprice = 0; // cash
};

// The current choice of car, wheels and paint that the race builds.
struct VehicleCreatorModule {
    std::string bodyResourceName;
    std::string wheelResourceName;
    std::string paintResourceName;
    uint16_t speed = 0;
    uint16_t handling = 0;
    uint16_t braking = 0;

    VehicleCreatorModule() = default;
    VehicleCreatorModule(std::string body, std::string wheel, std::string paint, uint16_t speedVal,
                         uint16_t handlingVal, uint16_t brakingVal)
        : bodyResourceName(std::move(body)), wheelResourceName(std::move(wheel)),
          paintResourceName(std::move(paint)), speed(speedVal), handling(handlingVal), braking(brakingVal) {}

    void updateCreator(std::string body, std::string wheel, std::string paint, uint16_t speedVal,
                       uint16_t handlingVal, uint16_t brakingVal) {
        *this = VehicleCreatorModule(std::move(body), std::move(wheel), std::move(paint), speedVal,
                                     handlingVal, brakingVal);
    }

    friend bool operator==(const VehicleCreatorModule&, const VehicleCreatorModule&) = default;
};

// The sound sources of the player's car with their clips. The sources are components of the car
// object (not owned here); the clips are shared read-only.
struct CarAudio {
    engine::AudioSource* respawnSource = nullptr;
    engine::AudioClipPtr respawnSoundClip;
    engine::AudioSource* nitroSource = nullptr;
    engine::AudioClipPtr nitroSoundClip;
    engine::AudioSource* engineSource = nullptr;
    engine::AudioClipPtr engineSoundClip;
    engine::AudioSource* skidSource = nullptr;
    engine::AudioClipPtr skidSoundClip;
    engine::AudioSource* gearBoxSource = nullptr;
    engine::AudioClipPtr gearShiftSoundClip;
    engine::AudioSource* crashSoundSource = nullptr;
    engine::AudioClipPtr crashSoundClip;
    engine::AudioSource* hitSoundSource = nullptr;
    engine::AudioClipPtr hitSoundClip;
};

struct CarDashBoard {
    uint16_t actualRealSpeed = 0; // shown speed, truncated
    uint16_t distanceTravelled = 0;
    uint16_t score = 0;
};

} // namespace velkora
