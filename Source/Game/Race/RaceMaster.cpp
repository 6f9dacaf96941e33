/*
 * Runs a race from start to game over: hit points, invulnerability, nitro, damage smoke and the
 * score trackers. Start creates the trackers and the effect objects, which wait inactive; update
 * then advances timers and flags each frame and switches effects to match them. The player's car
 * arrives through an event and is held weakly, so each use tests it for null. An accident event
 * stops the tracker updates at once, and the game flag drops four seconds later. The score getters
 * give zero while a tracker doesn't exist.
 */
#include "Source/Game/Race/RaceMaster.h"

#include "Engine/Compat/FloatChars.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Effects/ParticleEmitter.h"
#include "Engine/Pool/Pools.h"
#include "Engine/Scene/SceneCamera.h"
#include "Engine/Services/Analytics/Analytics.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Slider.h"
#include "Source/Ads/AdManager.h"
#include "Source/DataControl/GameData.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/Utilities/TransformConstraint.h"
#include "Source/Vehicles/BasePlayerCar.h"
#include "Source/Vehicles/NitroReference.h"
#include "Source/Vehicles/TrafficCars/TrafficCar.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velkora {

namespace {
constexpr float kBarSpeed = 4.0f;
constexpr float kBarShowSeconds = 1.5f;

// Triangle wave with period 0.2 s: 0 -> 0.1 -> 0.
float blinkWave(float t) {
    return engine::math::pingPong(t, 0.1f);
}
} // namespace

void RaceMaster::singleton() {
    registerInstance(instance, this);
}

void RaceMaster::awake() {
    singleton();
    if (engine::SceneCamera* cam = engine::SceneCamera::main()) {
        // Built once and kept for replay, since auto kill is off; the rewind puts it back at its
        // beginning. With no main camera there is no shake to play.
        camtween = engine::Tweens::shakePosition(cam->transform(), 0.15f, 0.3f, 10, 90.0f).setAutoKill(false);
        camtween.rewind();
    }
}

// Each handler added here needs its match in unsubscribe, or the static event would still hold
// this object after it has gone.
void RaceMaster::subscribe() {
    BasePlayerCar::onPlayerRef.add(this, &RaceMaster::receivePlayerReference);
    TrafficCar::onAccident.add(this, &RaceMaster::receiveHitAccident);
}

void RaceMaster::unsubscribe() {
    BasePlayerCar::onPlayerRef.remove(this, &RaceMaster::receivePlayerReference);
    TrafficCar::onAccident.remove(this, &RaceMaster::receiveHitAccident);
}

// Takes over a new car, or lets go of the old one when the value is null or not a player car; in
// that case the hit points keep their last values. Only the car's direct children at this moment
// are collected for blinking, so a part attached later won't blink.
void RaceMaster::receivePlayerReference(engine::Component* val) {
    auto* car = dynamic_cast<BasePlayerCar*>(val);
    playerCarReference = car;
    childrenofcar.clear();
    if (!car) {
        return;
    }
    for (engine::Transform* child : car->transform().children()) {
        childrenofcar.emplace_back(&child->sceneObject());
    }
    // Maximum, current and displayed points start equal, so the bar has nothing to animate and
    // stays hidden until the first change.
    hitpoints = maxhitpoints = hptween = static_cast<float>(car->carData.maxhitpoints);
    hpshowtimer = 0.0f;
}

// Returns an inactive copy for later use, or null when the template is unset or unregistered. That
// makes each effect optional: the update methods skip a null one.
engine::SceneObject* RaceMaster::createEffect(const std::string& templateName) {
    if (templateName.empty() || !runtime().hasTemplate(templateName)) {
        return nullptr;
    }
    engine::SceneObject* fx = runtime().instantiate(templateName);
    if (fx) {
        fx->setActive(false);
    }
    return fx;
}

void RaceMaster::start() {
    engine::Analytics::designEvent("gameplay:gamestarted");
    createTrackers();
    _isGameOn = true;
    _areTrackersOn = true;
    accidentpreventer = runtime().findComponent<AccidentPreventer>();
    invultimer = 0.0f;
    smokeParticleAttached = createEffect(smokeEffectTemplate);
    thrusterParticleAttached = createEffect(thrusterTemplate);
    if (engine::SceneObject* thruster = thrusterParticleAttached.get()) {
        // Sized now, so stopping the nitro mid-race finds the list already large enough.
        thruster->getComponentsInChildren<engine::ParticleEmitter>(thrusterEmitters_, true);
        thrusterEmitters_.clear();
    }
    nitroStreakFx = createEffect(nitroStreakTemplate);
    preloadHitEffects();
    gameEndingSoon = false;
    nitroOn = false;
    highspeedscoremultiplier = 0.0f;
    bonusPoints = 0;
    nitroTimer = GameData::nitroDuration;
    hpshowtimer = 0.0f;
    hptween = hitpoints;
    (void)AdManager::Instance();
}

void RaceMaster::preloadHitEffects() {
    // The effects of crashes wait in their pool from the start, as many as can be seen at once,
    // so crashes build nothing mid-race: past that many, a new one takes the oldest one's place.
    const std::pair<const std::string*, int> effects[] = {
        {&sparkEffectTemplate, 6}, {&explodeEffectTemplate, 2}, {&invulEffectTemplate, 2}};
    engine::Pool& pool = engine::Pools::getPool("Effects");
    for (const auto& [templateName, count] : effects) {
        if (!templateName->empty() && runtime().hasTemplate(*templateName)) {
            pool.preload(*templateName, count);
            pool.setLimit(*templateName, count);
        }
    }
}

// Each call replaces the trackers with new objects. Opposite-direction driving is set up with the
// same score increment as high speed.
void RaceMaster::createTrackers() {
    _distanceTracker = std::make_unique<DistanceTracker>(0.0f);
    _overtakesTracker = std::make_unique<OvertakesTracker>();
    _highSpeedTracker =
        std::make_unique<HighSpeedTracker>(0.0f, static_cast<float>(GameData::highSpeedScoreIncrement));
    _oppDirTracker = std::make_unique<OppositeDirectionTracker>();
    _oppDirTracker->setup(0.0f, GameData::requiredSpeedOtherDirection,
                          static_cast<float>(GameData::highSpeedScoreIncrement));
}

void RaceMaster::update() {
    const float dt = engine::Time::deltaTime();
    // The clock stops as soon as the accident is handled, so the four seconds of the ending don't
    // count as race time.
    if (!gameEndingSoon && IsGameOn()) {
        elapsedTime += dt;
    }
    updateHitPointBar(dt);
    updateInvulnerability(dt);
    // Must run before updateNitroEffects, so that the frame in which the nitro runs out also
    // switches its effects off.
    updateNitro(dt);
    updateNitroEffects();
    updateDamageSmoke();
    updateTrackers();
}

// Lets the displayed value hptween chase the real hit points. The show timer is refilled while the
// two differ, so the bar stays visible for 1.5 s after it settles.
void RaceMaster::updateHitPointBar(float dt) {
    hpshowtimer -= dt;
    if (hptween < hitpoints) {
        hpshowtimer = kBarShowSeconds;
        // The speed grows with the gap: 20 points apart gives (20 + 10) * 4 = 120 points a second.
        // The added 10 keeps it above 40 a second near the end, and the clamp below stops it from
        // overshooting.
        hptween += dt * (std::fabs(hptween - hitpoints) + 10.0f) * kBarSpeed;
        hptween = std::min(hptween, hitpoints);
    } else if (hptween > hitpoints) {
        hpshowtimer = kBarShowSeconds;
        hptween -= dt * (std::fabs(hptween - hitpoints) + 10.0f) * kBarSpeed;
        hptween = std::max(hptween, hitpoints);
    }
    if (hpbar) {
        hpbar->setMaxValue(1.0f);
        // The maximum is tested for zero to avoid a division by zero before a car has set it.
        hpbar->setValue(maxhitpoints > 0.0f ? hptween / maxhitpoints : 0.0f);
        // At zero hit points the bar is hidden at once, even if the displayed value is still
        // falling.
        const bool show = hpshowtimer > 0.0f && hitpoints > 0.0f;
        if (hpbar->sceneObject().activeSelf() != show) {
            hpbar->sceneObject().setActive(show);
        }
    }
}

// Blinks the car's child objects while the timer runs. The car object itself is never switched
// off, so its own components keep working.
void RaceMaster::updateInvulnerability(float dt) {
    if (invultimer > 0.0f) {
        invultimer -= dt;
        // Gives 0.1 s shown and 0.1 s hidden: with 0.30 s left the wave is 0.1 and the car shows,
        // with 0.20 s left it is 0 and the car is hidden.
        const bool visible = blinkWave(invultimer) > 0.05f;
        for (auto& child : childrenofcar) {
            if (engine::SceneObject* c = child.get(); c && c->activeSelf() != visible) {
                c->setActive(visible);
            }
        }
        // The flag marks a period already announced, so refilling the timer during it doesn't
        // spawn the effect again.
        if (!invulToggle) {
            invulToggle = true;
            if (BasePlayerCar* car = playerCarReference.get(); car && !invulEffectTemplate.empty()) {
                engine::Pools::spawn("Effects", invulEffectTemplate, car->transform().position(),
                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            }
        }
    } else if (invulToggle) {
        // The blink can stop in its hidden half, so the first frame after it switches all the
        // children on again.
        for (auto& child : childrenofcar) {
            if (engine::SceneObject* c = child.get()) {
                c->setActive(true);
            }
        }
        invulToggle = false;
    }
}

// Keeps the button's parts between frames to save searching the hierarchy each time. The returned
// reference is to a member that the next call may overwrite, and its entries can be null. The
// local pointers serve only the test; after a new look-up they are out of date.
const RaceMaster::NitroControls& RaceMaster::nitroControls(UIButton* nitroButton) {
    NitroControls& c = nitroControls_;
    const NitroReference* bar = c.reference.get();
    const engine::Button* clickable = c.clickable.get();
    // Looked up again when the button changed, or when either part is missing or left it.
    if (c.button.get() != nitroButton ||
        (nitroButton && (!bar || !bar->transform().isChildOf(nitroButton->transform()) || !clickable ||
                         &clickable->sceneObject() != &nitroButton->sceneObject()))) {
        c.button = nitroButton;
        c.reference =
            nitroButton ? nitroButton->sceneObject().getComponentInChildren<NitroReference>(true) : nullptr;
        c.clickable = nitroButton ? nitroButton->getComponent<engine::Button>() : nullptr;
    }
    return c;
}

// Moves the nitro between ready, on and cooling down, and mirrors that on its button and bar. The
// timers don't depend on the interface: with no input master, button or bar they still run and
// only the display is skipped.
void RaceMaster::updateNitro(float dt) {
    InputMaster* input = InputMaster::instance.get();
    UIButton* nitroButton = input ? input->nitroButton : nullptr;
    const NitroControls& controls = nitroControls(nitroButton);
    NitroReference* nitroRef = controls.reference.get();
    if (engine::Button* button = controls.clickable.get();
        button && button->interactable() != nitroAvailable) {
        button->setInteractable(nitroAvailable);
    }
    engine::Image* bar = nitroRef ? nitroRef->nitroProgressBarImage : nullptr;
    // The cooldown counts only while the nitro is neither ready nor running, so it can't elapse
    // during a boost.
    if (!nitroAvailable && !nitroOn) {
        nitroCdTimer -= dt;
        if (nitroCdTimer <= 0.0f) {
            nitroAvailable = true;
            if (bar) {
                bar->setColour(nitroRef->nitroReadyColor);
            }
        }
    }
    if (nitroOn) {
        // Taken before the timer is reduced, so the first frame of a full timer draws a full bar.
        const float fill = nitroTimer / GameData::nitroDuration;
        if (bar) {
            bar->setFillAmount(fill);
            bar->setColour(nitroRef->nitroOnColor);
        }
        nitroTimer -= dt;
        if (nitroTimer <= 0.0f) {
            if (bar) {
                bar->setColour(nitroRef->nitroCoolingDownColor);
            }
            // Refilled as it ends, so the next nitro starts with its full duration.
            nitroTimer = GameData::nitroDuration;
            nitroOn = false;
        } else if (nitroRef && nitroRef->endingEffect) {
            // The warning animation runs in the second half of the duration; above half it is held
            // at its start, which also resets it if the timer has been refilled.
            if (fill < 0.5f) {
                if (!nitroRef->endingEffect->isPlaying()) {
                    nitroRef->endingEffect->play();
                }
            } else {
                nitroRef->endingEffect->rewind();
            }
        }
    } else {
        if (bar) {
            // Fills up as the cooldown runs down: with a quarter of it left, the bar stands at
            // 0.75.
            bar->setFillAmount(1.0f - nitroCdTimer / GameData::nitroCooldown);
        }
        if (nitroRef && nitroRef->endingEffect && nitroRef->endingEffect->isPlaying()) {
            nitroRef->endingEffect->rewind();
        }
    }
}

// Switches the streak and thruster to match the nitro state. Activity is compared first
// throughout, so objects are only toggled when something changes.
void RaceMaster::updateNitroEffects() {
    BasePlayerCar* car = playerCarReference.get();
    engine::SceneObject* streak = nitroStreakFx.get();
    engine::SceneObject* thruster = thrusterParticleAttached.get();
    if (nitroOn) {
        if (streak && car) {
            const bool fast = car->RealDrivingSpeed() > 50.0f;
            if (streak->activeSelf() != fast) {
                streak->setActive(fast);
            }
        }
        if (thruster) {
            // In the last fifth of the duration the thruster blinks, 0.1 s on and 0.1 s off, timed
            // by the game clock.
            if (nitroTimer / GameData::nitroDuration <= 0.2f) {
                const bool on = blinkWave(engine::Time::time()) >= 0.05f;
                if (thruster->activeSelf() != on) {
                    thruster->setActive(on);
                }
            } else if (!thruster->activeSelf() && car) {
                // The target is set at each activation, so the effect follows the current car even
                // if the reference has changed since.
                if (auto* follow = thruster->getComponent<TransformConstraint>()) {
                    follow->setTarget(&car->transform());
                    follow->offset = {0.0f, 0.5f, -1.6f};
                }
                thruster->setActive(true);
            }
        }
        return;
    }
    if (streak && streak->activeSelf()) {
        streak->setActive(false);
    }
    if (thruster && thruster->activeSelf()) {
        thruster->setActive(false);
        thrusterEmitters_.clear(); // kept between calls: stopping the nitro allocates nothing
        thruster->getComponentsInChildren<engine::ParticleEmitter>(thrusterEmitters_, true);
        for (auto* e : thrusterEmitters_) {
            e->stop();
        }
    }
}

// Shows smoke below half of the maximum: out of 100 points, 49 smokes and exactly 50 doesn't.
// Regaining half switches it off again.
void RaceMaster::updateDamageSmoke() {
    engine::SceneObject* smoke = smokeParticleAttached.get();
    BasePlayerCar* car = playerCarReference.get();
    if (!smoke) {
        return;
    }
    if (hitpoints < maxhitpoints * 0.5f) {
        if (!smoke->activeSelf() && car) {
            if (auto* follow = smoke->getComponent<TransformConstraint>()) {
                follow->setTarget(&car->transform());
                follow->offset = {0.0f, 1.0f, 2.0f};
            }
            smoke->setActive(true);
        }
    } else if (smoke->activeSelf()) {
        smoke->setActive(false);
    }
}

// The combo timer is advanced here too, so clearing the flag freezes an open combo along with the
// other trackers.
void RaceMaster::updateTrackers() {
    if (!_areTrackersOn) {
        return;
    }
    if (_distanceTracker) {
        _distanceTracker->updateDistanceTracker();
    }
    if (_highSpeedTracker) {
        _highSpeedTracker->updateHighSpeedTracker();
    }
    if (_oppDirTracker) {
        _oppDirTracker->updateOppositeDirTracker();
    }
    if (_overtakesTracker) {
        _overtakesTracker->comboCounter();
    }
}

// Trackers are stopped before the ending begins, so distance and time at speed add nothing while
// it plays.
void RaceMaster::receiveHitAccident() {
    _areTrackersOn = false;
    startRoutine(gameOver());
}

// Ends the race in two stages. gameEndingSoon is raised first, then the wait lets update go on
// drawing bars and effects for four seconds before the game flag drops. If the game is already
// over it returns at once.
engine::Routine RaceMaster::gameOver() {
    if (!IsGameOn()) {
        co_return;
    }
    engine::Log::info("<b><color=red>Game over!</color></b>");
    gameEndingSoon = true;
    if (BasePlayerCar* car = playerCarReference.get()) {
        car->initializeHitAccident(0.0f);
    }
    co_await engine::waitSeconds(4.0f);
    setIsGameOn(false);
}

// Only raises the two flags; trackers, timers and hit points keep their values.
void RaceMaster::startGame() {
    _isGameOn = true;
    _areTrackersOn = true;
}

// Snaps the displayed value to the real one, so the bar neither animates nor shows.
void RaceMaster::InitHealthBar() {
    hpshowtimer = 0.0f;
    hptween = hitpoints;
}

// This getter and those below may be called before start has created the trackers.
int RaceMaster::DistanceScore() const {
    return _distanceTracker ? _distanceTracker->getDistanceScore() : 0;
}
int RaceMaster::DistanceTraveled() const {
    return _distanceTracker ? _distanceTracker->getDistanceTravelled() : 0;
}
int RaceMaster::OvertakesScore() const {
    return _overtakesTracker ? _overtakesTracker->getOvertakesScore() : 0;
}
int RaceMaster::CloseOvertakes() const {
    return _overtakesTracker ? _overtakesTracker->getOvertakesCount() : 0;
}
int RaceMaster::HighSpeedScore() const {
    return _highSpeedTracker ? _highSpeedTracker->getHighSpeedScore() : 0;
}
int RaceMaster::OppositeDirScore() const {
    return _oppDirTracker ? _oppDirTracker->getOppDirScore() : 0;
}
float RaceMaster::OppositeDirTime() const {
    return _oppDirTracker ? _oppDirTracker->getOppDirTime() : 0.0f;
}
bool RaceMaster::IsOpposite() const {
    return _oppDirTracker && _oppDirTracker->IsOpposite();
}

// Added up anew on each call from the whole-number scores, so it changes as soon as any part does.
int RaceMaster::TotalScore() const {
    return DistanceScore() + OvertakesScore() + HighSpeedScore() + OppositeDirScore() + bonusPoints;
}

// Shortens the number as it grows: 1,234 m gives "1.23", 12,345 m "12.3" and 123,456 m "123". The
// limits are compared before rounding, so 99,960 m still gets one decimal and reads "100.0".
std::string RaceMaster::formatKilometres(int metres) {
    const double km = metres / 1000.0;
    // Decimal places follow the value as shown: 9,999 m rounds to "10.00". (to_chars rounds
    // exactly as printf does, without its parsing.)
    const int decimals = km < 10.0 ? 2 : km < 100.0 ? 1 : 0;
    // Large enough for any int: the longest result, from the lowest value, is "-2147483.65" with
    // 11 characters. No terminator is written, so the string is built from the end pointer.
    char buf[32];
    const auto result = engine::toChars(buf, buf + sizeof buf, km, std::chars_format::fixed, decimals);
    return std::string(buf, result.ptr);
}

std::string RaceMaster::DistTraveledStr() const {
    return formatKilometres(DistanceTraveled());
}

} // namespace velkora
