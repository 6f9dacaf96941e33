/*
 * Sets up the player's car and runs its frame-by-frame work. initializeVehicle prepares the parts
 * in a fixed order and must run before updateVehicle, which needs the modules it builds. While the
 * race is on, each update copies the player's input into controls_, refreshes lights and sideways
 * movement, passes controls_ to the modules, then updates dashboard, collisions and sound. The
 * controllable flag is the main switch: once it is off, input and modules stop and the car slides
 * backwards instead.
 */
#include "Source/Vehicles/Vehicle.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Rigidbody.h"
#include "Engine/Scene/MeshRenderer.h"
#include "Source/DataControl/AudioDataContainer.h"
#include "Source/DataControl/Constants.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/Vehicles/CarLights.h"
#include "Source/Vehicles/Modules/GearboxModule.h"
#include "Source/Vehicles/Modules/HandlingModule.h"
#include "Source/Vehicles/Modules/MotionModule.h"
#include "Source/Vehicles/Modules/SpeedModule.h"
#include "Source/Vehicles/Modules/TiltModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velkora {

namespace {

// The setting is doubled, so 0.5 gives a volume of 1.0 and 1.0 gives 2.0. Without a settings
// container the fallback of 0.5 also gives 1.0.
float soundVolume() {
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    return 2.0f * (settings ? settings->soundEffectsVolume : 0.5f);
}

void setUpSource(engine::AudioSource* source, const engine::AudioClipPtr& clip, float maxDistance,
                 bool playWhenEnabled, bool loop) {
    if (!source) {
        return;
    }
    source->setClip(clip);
    source->setMaxDistance(maxDistance);
    source->setPlayOnAwake(playWhenEnabled);
    source->setLoop(loop);
}

void stopIfPlaying(engine::AudioSource* source) {
    if (source && source->isPlaying()) {
        source->stop();
    }
}

// Called on every race frame while a sound should be heard, so play is issued only when the source
// is silent.
void playIfSilent(engine::AudioSource* source) {
    if (source && !source->isPlaying()) {
        source->play();
    }
}

} // namespace

Vehicle::Vehicle() = default;
// Defined here because destroying the modules needs their complete types, which the includes above
// provide.
Vehicle::~Vehicle() = default;

void Vehicle::initializeComponents() {
    initializeCustomMono();
}

void Vehicle::initializeVehicle() {
    // Parts added by the creator after this component (or by a scene) are picked up here.
    initializeCustomMono();
    // Seeds both positions with the starting x, so the first sideways delta is measured from here
    // and not from a stale value.
    lastX_ = previousX_ = transform().position().x;

    // Listeners receive the car before its modules, lights and audio are set up, so a handler must
    // not rely on those yet.
    sendPlayerReference();
    initializeModules();
    initializePlayerGameObject();
    initializeLights();
    initializeCollisions();
    initializePhysics();
    initializeWheels();
    inititlaizeBody();
    initializeAudio();
}

void Vehicle::sendPlayerReference() {
    onPlayerRef.raise(this);
}

// The smart pointers own the modules; the plain pointers and the modules list only borrow them and
// must be refreshed whenever a module is rebuilt. All five are built and published before the
// first initializeModule call, so a module can already reach its siblings through the vehicle.
void Vehicle::initializeModules() {
    tilt_ = std::make_unique<TiltModule>(*this, controls_);
    motion_ = std::make_unique<MotionModule>(*this, controls_);
    speed_ = std::make_unique<SpeedModule>(*this, controls_);
    handling_ = std::make_unique<HandlingModule>(*this, controls_);
    gearbox_ = std::make_unique<GearboxModule>(*this, controls_);

    tiltModule = tilt_.get();
    motionModule = motion_.get();
    speedModule = speed_.get();
    handlingModule = handling_.get();
    gearboxModule = gearbox_.get();
    speedModuleTyped = speed_.get();
    gearboxModuleTyped = gearbox_.get();
    // This is also the order in which updateModules runs them each frame, so moving an entry
    // changes which module sees another's results.
    modules = {tiltModule, motionModule, speedModule, handlingModule, gearboxModule};

    for (IModule* module : modules) {
        module->initializeModule();
    }
}

void Vehicle::initializePlayerGameObject() {
    sceneObject().setTag(Constants::TAG_PLAYER);
    sceneObject().setLayer(Constants::LAYER_PLAYER_NUM);
}

void Vehicle::initializeLights() {
    carLights = getComponent<CarLights>();
    if (!carLights) {
        engine::Log::error("Car lights are null");
        return;
    }
    engine::SceneObject* lights = carLights->carStopLights;
    const RaceMaster* race = RaceMaster::instance.get();
    if (!lights || !race || race->brakeFlareTemplate.empty()) {
        return;
    }
    engine::Runtime& rt = runtime();
    if (!rt.hasTemplate(race->brakeFlareTemplate)) {
        engine::Log::error("Brake flare template '" + race->brakeFlareTemplate +
                           "' is not registered; the brake lights have no flares");
        return;
    }
    // Each direct child of the stop lights object gets its own flare. The flares hang below those
    // children, so they switch on and off with the parent in updateLights.
    const std::vector<engine::Transform*> lightNodes = lights->transform().children();
    for (engine::Transform* light : lightNodes) {
        if (engine::SceneObject* flare = rt.instantiate(race->brakeFlareTemplate)) {
            flare->transform().setParent(light, false);
            flare->transform().setLocalPosition(kBrakeFlareOffset);
        }
    }
}

void Vehicle::initializePhysics() {
    // Set before the rigidbody check, so a car without a body can still be driven.
    setIsControllable(true);
    if (!cRigidBody) {
        return;
    }
    using engine::Constraints;
    cRigidBody->setMass(0.1f);
    cRigidBody->setUseGravity(false);
    // Leaves x as the only axis on which physics may move the car.
    cRigidBody->setConstraints(Constraints::FreezePositionY | Constraints::FreezePositionZ |
                               Constraints::FreezeRotation);
}

void Vehicle::initializeWheels() {
    if (carWheels.axles.empty()) {
        engine::Log::error("Axles list is null");
    }
    for (const Axle& axle : carWheels.axles) {
        if (!axle.leftWheel || !axle.rightWheel) {
            engine::Log::error("Some wheels in axles are null");
        }
    }
}

void Vehicle::inititlaizeBody() {
    if (!carBody.vehicleBodyTransform) {
        engine::Log::error("Vehicle Body Transform is null");
    }
    if (!carBody.vehicleMesh) {
        engine::Log::error("Vehicle Mesh is null");
        // Leaves early because the paint colour below is written through the mesh pointer; a
        // missing body transform is only logged.
        return;
    }
    carBody.vehicleMesh->material.colour = carBody.paintColor;
}

void Vehicle::initializeAudio() {
    const AudioDataContainer* audio = AudioDataContainer::instance;
    if (audio) {
        carAudio.respawnSoundClip = audio->clip(audio->respawnSound);
        carAudio.nitroSoundClip = audio->clip(audio->nitroSound);
        carAudio.engineSoundClip = audio->clip(audio->engineSound);
        carAudio.gearShiftSoundClip = audio->clip(audio->gearShiftSound);
        // The crash clip is picked once here, not at each crash.
        carAudio.crashSoundClip = audio->getCrashSound();
        carAudio.hitSoundClip = audio->clip(audio->hitSound);
        carAudio.skidSoundClip = audio->clip(audio->skidSound);
    } else {
        engine::Log::error("Audio data container is null: the car plays no sounds");
    }
    // The engine and nitro clips are seamless loops: they loop rather than restart every frame.
    setUpSource(carAudio.respawnSource, carAudio.respawnSoundClip, 20.0f, true, false);
    setUpSource(carAudio.nitroSource, carAudio.nitroSoundClip, 20.0f, true, true);
    setUpSource(carAudio.engineSource, carAudio.engineSoundClip, 20.0f, true, true);
    setUpSource(carAudio.gearBoxSource, carAudio.gearShiftSoundClip, 40.0f, false, false);
    setUpSource(carAudio.crashSoundSource, carAudio.crashSoundClip, 40.0f, false, false);
    setUpSource(carAudio.hitSoundSource, carAudio.hitSoundClip, 40.0f, false, false);
    setUpSource(carAudio.skidSource, carAudio.skidSoundClip, 30.0f, false, true);
}

// Controls are read before the modules consume them. Accident handling stays outside the race
// check, so a crashed car keeps sliding even when the race is no longer on.
void Vehicle::updateVehicle() {
    const RaceMaster* race = RaceMaster::instance.get();
    if (race && race->IsGameOn()) {
        updateControls();
        updateMisc();
        updateModules();
        updateDashboard();
        updateCollisions();
        updateCarAudio();
    }
    updateAccidentHandling();
}

// Without control, controls_ keeps its last input; updateModules stops on the same flag, so that
// input is not replayed.
void Vehicle::updateControls() {
    if (!IsControllable()) {
        return;
    }
    if (const InputMaster* input = InputMaster::instance.get()) {
        controls_ = input->control;
    }
}

void Vehicle::updateMisc() {
    updateLights();
    updateHorizontalVelocityDelta();
}

void Vehicle::updateLights() {
    if (!carLights || !carLights->carStopLights) {
        return;
    }
    engine::SceneObject& lights = *carLights->carStopLights;
    if (lights.activeSelf() != IsBraking()) {
        lights.setActive(IsBraking());
    }
}

// The delta is the x travelled since the previous call: from 1.0 to 1.2 it is 0.2. It runs before
// this frame's modules, so it includes the movement they made last frame.
void Vehicle::updateHorizontalVelocityDelta() {
    // Contacts with traffic never leave the car drifting.
    if (cRigidBody) {
        cRigidBody->setVelocity(glm::vec3(0.0f));
    }
    const float x = transform().position().x;
    setHorizontalVelocityDelta(x - lastX_);
    previousX_ = lastX_;
    lastX_ = x;
}

void Vehicle::updateModules() {
    if (!IsControllable()) {
        return;
    }
    for (IModule* module : modules) {
        module->updateModule(controls_);
    }
}

void Vehicle::updateDashboard() {
    const float shown =
        std::clamp(RealDrivingSpeed(), 0.0f, static_cast<float>(std::numeric_limits<uint16_t>::max()));
    // The clamp must come before the cast, since converting an out-of-range float to an integer is
    // undefined. A speed of -3 shows 0, 87.9 shows 87 and 70000 shows 65535.
    carDashboard.actualRealSpeed = static_cast<uint16_t>(shown);
}

// With an edge of 6, x = 6.3 is set back to 6 and counts as a bumper hit. Resting exactly on the
// edge counts too, and an edge of 0 holds the car at x = 0. clampedPosition_ changes only when the
// limit applies.
void Vehicle::restrictCarPosition() {
    // The road edge is a wall; before any tile has reported its edge the edge is 0.
    const float edge = edgeAbsX_;
    glm::vec3 p = transform().position();
    if (p.x >= edge) {
        p.x = edge;
        setWasBumperHit(true);
    } else if (p.x <= -edge) {
        p.x = -edge;
        setWasBumperHit(true);
    } else {
        setWasBumperHit(false);
        return;
    }
    clampedPosition_ = p;
    transform().setPosition(p);
}

void Vehicle::updateCarAudio() {
    updateEngineSpoundSource();
    updateGearBoxSoundSource();
    updateSkidSoundSource();
}

void Vehicle::updateEngineSpoundSource() {
    engine::AudioSource* engineSource = carAudio.engineSource;
    engine::AudioSource* nitroSource = carAudio.nitroSource;
    if (!engineSource) {
        return;
    }
    if (!IsControllable()) {
        stopIfPlaying(engineSource);
        stopIfPlaying(nitroSource);
        return;
    }
    const float volume = soundVolume();
    engineSource->setVolume(volume);
    if (nitroSource) {
        nitroSource->setVolume(volume);
    }
    const RaceMaster* race = RaceMaster::instance.get();
    if (race && race->nitroOn) {
        playIfSilent(nitroSource);
    } else {
        stopIfPlaying(nitroSource);
    }

    // The engine starts only after the first up-shift.
    const size_t k = CurrentRawGear();
    const std::vector<float>* ends = gearbox_ ? &gearbox_->ChangeGearRealSpeedValues() : nullptr;
    // Gear 0 has no lower threshold, so k - 1 would wrap around; a gear beyond the table has no
    // upper one. In both cases the pitch stays as it was.
    if (k == 0 || !ends || k >= ends->size()) {
        return;
    }
    playIfSilent(engineSource);
    lowerShiftSpeed_ = (*ends)[k - 1];
    upperShiftSpeed_ = (*ends)[k];
    // Divides the whole speed by the width of the gear's range, so neighbouring thresholds must
    // differ. With thresholds 60 and 100, a speed of 80 gives 80 / 40 * 0.4 + 0.1 = 0.9.
    enginePitch_ = RealDrivingSpeed() / (upperShiftSpeed_ - lowerShiftSpeed_) * 0.4f + 0.1f;
    engineSource->setPitch(enginePitch_);
}

void Vehicle::updateGearBoxSoundSource() {
    engine::AudioSource* source = carAudio.gearBoxSource;
    if (!source) {
        return;
    }
    source->setVolume(soundVolume());
    // The latch allows one sound per shift, however many frames the shift lasts, and is released
    // once the shift ends.
    if (IsChangingGear() && !gearShiftSoundLatch_) {
        source->play();
        gearShiftSoundLatch_ = true;
    } else if (!IsChangingGear()) {
        gearShiftSoundLatch_ = false;
    }
}

void Vehicle::updateSkidSoundSource() {
    // Set before the source check, so the slipping state stays correct on a car without a skid
    // source.
    setIsSlipping(slippingLeft_ || slippingRight_);
    engine::AudioSource* source = carAudio.skidSource;
    if (!source) {
        return;
    }
    source->setVolume(soundVolume());
    const RaceMaster* race = RaceMaster::instance.get();
    if (!IsSlipping() || (race && race->isDead)) {
        stopIfPlaying(source);
    } else {
        playIfSilent(source);
    }
}

void Vehicle::updateAccidentHandling() {
    if (IsControllable()) {
        return;
    }
    // Both speeds add up towards -z: a pushBackSpeed_ of 2 makes the slide 2 units per second
    // faster than kCrashSlideSpeed. Scaling by the frame time keeps it independent of the frame
    // rate.
    pushBackVector_ = glm::vec3(0.0f, 0.0f, -kCrashSlideSpeed - pushBackSpeed_);
    transform().setPosition(transform().position() + pushBackVector_ * engine::Time::deltaTime());
    // The identity rotation is written every frame, so the car slides straight whatever tilt or
    // steering angle it crashed with.
    transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Vehicle::onUpShift() {
    if (gearbox_) {
        // The shift runs as a routine, so it can spread over several frames. Before the modules
        // exist the request is ignored.
        startRoutine(gearbox_->changeGear());
    }
}

} // namespace velkora
