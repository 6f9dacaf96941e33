#include "Source/Autopilot/AutopilotSystem.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsSystem.h"
#include "Engine/Script/ExternalClick.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/UiSystem.h"
#include "Source/DataControl/SettingsDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/InputAllButtons.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/InputControl/UIButton.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velkora {

namespace {

// Below this time scale the game counts as frozen (the continue offer, the pause menu).
constexpr float kFrozenTimeScale = 0.01f;

glm::vec2 centre(const engine::UiRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// Where a finger would press the button, if a press there reaches it (nothing on top).
std::optional<glm::vec2> reachable(engine::Runtime& runtime, UIButton* button) {
    auto* ui = runtime.findSystem<engine::UiSystem>();
    auto* rect = button ? button->getComponent<engine::RectTransform>() : nullptr;
    if (!ui || !rect || !button->isActiveAndEnabled()) {
        return std::nullopt;
    }
    const glm::vec2 at = centre(rect->screenRect());
    engine::Graphic* hit = ui->raycast(at);
    if (!hit || !hit->transform().isChildOf(button->transform())) {
        return std::nullopt;
    }
    return at;
}

} // namespace

std::optional<AutopilotMode> parseAutopilotMode(std::string_view text) {
    if (text == "drive") {
        return AutopilotMode::Drive;
    }
    if (text == "crash") {
        return AutopilotMode::Crash;
    }
    return std::nullopt;
}

void AutopilotSystem::beginFrame(engine::Runtime& runtime) {
    engine::InputState& input = runtime.system<engine::InputState>();
    RaceMaster* race = RaceMaster::instance.get();
    const float timeScale = runtime.time().timeScale;

    if (race && continueOfferOpen(runtime, *race)) {
        if (!offerHandled_) {
            offerHandled_ = true;
            releaseAll(input);
            declineContinue(runtime);
        }
        return;
    }
    offerHandled_ = false; // the offer closed (declined, taken or timed out): the next one counts again

    BasePlayerCar* car = race ? race->playerCarReference.get() : nullptr;
    const bool racing = car && race->IsGameOn() && !race->gameEndingSoon && !race->isDead &&
                        car->IsControllable() && timeScale > kFrozenTimeScale;
    if (!racing) {
        releaseAll(input);
        hasLastX_ = false;
        swerving_ = false;
        return;
    }
    drive(runtime, input);
}

AccidentPreventer* AutopilotSystem::continueOffer(engine::Runtime& runtime, RaceMaster& race) {
    if (AccidentPreventer* offer = race.accidentpreventer.get()) {
        return offer;
    }
    // Not linked at race start: look for it, but only once there is a wreck to continue from.
    return race.isDead ? runtime.findComponent<AccidentPreventer>() : nullptr;
}

bool AutopilotSystem::continueOfferOpen(engine::Runtime& runtime, RaceMaster& race) {
    if (const AccidentPreventer* offer = continueOffer(runtime, race)) {
        return offer->isOpen();
    }
    // Without the offer's component: a wreck with the game frozen is what an open offer looks like.
    return race.isDead && runtime.time().timeScale <= kFrozenTimeScale;
}

void AutopilotSystem::drive(engine::Runtime& runtime, engine::InputState& input) {
    RaceMaster* race = RaceMaster::instance.get();
    BasePlayerCar* car = race->playerCarReference.get();
    const float dt = runtime.time().deltaTime;
    const glm::vec3 position = car->transform().position();
    const float lateralVelocity = hasLastX_ && dt > 0.0f ? (position.x - lastX_) / dt : 0.0f;
    lastX_ = position.x;
    hasLastX_ = true;
    // Learnt from the lane changes: how fast this car moves sideways at full steer.
    constexpr float kMostPlausibleLateralSpeed = 20.0f; // faster is a jump (a revival), not steering
    if (const float sideways = std::fabs(lateralVelocity); sideways < kMostPlausibleLateralSpeed) {
        lateralTopSpeed_ = std::max(lateralTopSpeed_, sideways);
    }

    if (auto* physics = runtime.findSystem<engine::PhysicsSystem>()) {
        // The world holds the poses of its last fixed step, which not every frame has: without
        // this a car would seem to stand still one frame and move twice as far the next.
        physics->syncTransforms();
        lanes_ = senseLanes(*physics, position, sense, lanes_, dt);
    } else {
        lanes_ = {};
        for (LaneView& v : lanes_) {
            v.freeDistance = sense.lookahead;
        }
    }

    InputMaster* master = InputMaster::instance.get();
    const SettingsDataContainer* settings = SettingsDataContainer::instance;
    const float keyRate = settings ? settings->buttonsSensitivity : 1.0f;
    const auto hasRegion = [](const UIButton* button) { return button && button->clickableRegionRect(); };
    const bool steeringButtons =
        master && hasRegion(master->steerLeftButton) && hasRegion(master->steerRightButton);
    const bool tilt = master && !steeringButtons && settings && settings->inputType() == INPUT_TYPE::TILT;
    const float steerRate = steeringButtons ? master->steerRightButton->inputSensitivity : keyRate;

    const int current = nearestLane(position.x);
    const LaneView& own = lanes_[static_cast<size_t>(current)];
    bool braking = false;
    bool nitro = false;
    if (mode_ == AutopilotMode::Drive) {
        targetLane_ = chooseDriveLane(lanes_, current, targetLane_, sense, swerving_ && own.ahead);
        // A change past the car ahead waits for the close pass; once begun it is carried through.
        bool hold = false;
        if (targetLane_ != current && !swerving_) {
            const engine::BoxCollider* body = car->getComponent<engine::BoxCollider>();
            const float halfWidth =
                body ? 0.5f * body->size().x * std::fabs(car->transform().lossyScale().x) : 1.0f;
            // Clear of the car ahead on the side the change goes to.
            const float side = kLaneX[static_cast<size_t>(targetLane_)] > own.aheadX ? 1.0f : -1.0f;
            const float clearX = own.aheadX + side * (own.aheadHalfWidth + halfWidth + sense.swerveClearance);
            const float toClear = (clearX - position.x) * side;
            hold = holdLaneForClosePass(
                own, car->RawDrivingSpeed(),
                swerveSeconds(toClear, std::max(lateralTopSpeed_, sense.lateralSpeed), steerRate), sense);
        }
        swerving_ = targetLane_ != current && !hold;
        targetX_ = kLaneX[static_cast<size_t>(hold ? current : targetLane_)];
        braking = shouldBrake(lanes_, current, targetLane_, sense);
        nitro = race->nitroAvailable;
    } else if (const auto strike = chooseCrashTarget(lanes_, sense)) {
        targetX_ = *strike;
        targetLane_ = nearestLane(targetX_);
    } else {
        // Nothing closing fast enough (at the start, or just after a hit, stuck on the bumper of
        // the car it ran into): a run-up in the freest lane, never braking.
        targetLane_ = chooseDriveLane(lanes_, current, targetLane_, sense);
        targetX_ = kLaneX[static_cast<size_t>(targetLane_)];
    }

    if (nitro && master && master->nitroButton) {
        // The race master makes the button interactable a frame after the nitro is ready; a
        // finger put down before that would not count.
        const auto* look = master->nitroButton->getComponent<engine::Selectable>();
        nitro = !look || look->isInteractable();
    }
    engine::SceneObject* layout = master ? master->currentLayout.get() : nullptr;
    if (layout_.get() != layout) {
        // A rebuilt layout (another input type) has new buttons: lift every finger and press again.
        releaseAll(input);
        layout_ = layout;
    }
    hold(runtime, input, gas_, !braking, master ? master->gasButton : nullptr);
    hold(runtime, input, brake_, braking, master ? master->brakeButton : nullptr);
    hold(runtime, input, nitro_, nitro, master ? master->nitroButton : nullptr);

    if (tilt) {
        release(input, left_);
        release(input, right_);
        input.setAcceleration({tiltCommand(position.x, targetX_, lateralVelocity), 0.0f, 0.0f});
        tilting_ = true;
        return;
    }
    if (tilting_) {
        input.setAcceleration({0.0f, 0.0f, 0.0f});
        tilting_ = false;
    }
    const int steer = steerCommand(position.x, targetX_, lateralVelocity, steerRate);
    // The steering reads finger positions, not presses, so the region's centre is enough. It is
    // looked up when a finger goes down; a held finger stays where it went down, as on the
    // pedals, and a lifted one needs no place.
    const auto regionCentre = [&](const Press& press, bool wanted, UIButton* button) {
        if (press.held && press.touch && steeringButtons) {
            return press.at;
        }
        engine::UiRect rect;
        return wanted && steeringButtons && InputAllButtons::regionRect(button, rect) ? centre(rect)
                                                                                      : glm::vec2(0.0f);
    };
    holdAt(input, right_, steer > 0, steeringButtons,
           regionCentre(right_, steer > 0, master ? master->steerRightButton : nullptr));
    holdAt(input, left_, steer < 0, steeringButtons,
           regionCentre(left_, steer < 0, master ? master->steerLeftButton : nullptr));
}

void AutopilotSystem::hold(engine::Runtime& runtime, engine::InputState& input, Press& press, bool want,
                           UIButton* button) {
    if (!want || press.held) {
        // Keep the way it is held; a finger stays where it went down.
        holdAt(input, press, want, press.touch, press.at);
        return;
    }
    // Reached only when a press starts: the UI raycast rebuilds the draw list.
    if (const auto at = reachable(runtime, button)) {
        holdAt(input, press, true, true, *at);
    } else {
        holdAt(input, press, true, false, {});
    }
}

void AutopilotSystem::holdAt(engine::InputState& input, Press& press, bool want, bool touch, glm::vec2 at) {
    if (press.held && (!want || touch != press.touch)) {
        release(input, press);
    }
    if (!want) {
        return;
    }
    if (!press.held) {
        press.held = true;
        press.touch = touch;
        press.at = at;
        if (touch) {
            input.feedTouch(press.finger, at, engine::TouchPhase::Began);
        } else {
            input.feedKey(press.key, true);
        }
    } else if (touch && at != press.at) {
        press.at = at;
        input.feedTouch(press.finger, at, engine::TouchPhase::Moved);
    }
}

void AutopilotSystem::release(engine::InputState& input, Press& press) {
    if (!press.held) {
        return;
    }
    press.held = false;
    if (press.touch) {
        input.feedTouch(press.finger, press.at, engine::TouchPhase::Ended);
    } else {
        input.feedKey(press.key, false);
    }
}

void AutopilotSystem::releaseAll(engine::InputState& input) {
    for (Press* p : {&gas_, &brake_, &left_, &right_, &nitro_}) {
        release(input, *p);
    }
    if (tilting_) {
        input.setAcceleration({0.0f, 0.0f, 0.0f});
        tilting_ = false;
    }
}

engine::Button* AutopilotSystem::declineButton(const AccidentPreventer& offer) {
    if (!offer.window) {
        return nullptr;
    }
    // The offer's window holds the pay and watch buttons and the decline button, which the
    // offer itself does not know about.
    std::vector<engine::Button*> buttons;
    offer.window->getComponentsInChildren<engine::Button>(buttons);
    for (engine::Button* b : buttons) {
        if (b != offer.paydiabtn && b != offer.watchvideobtn && b->isActiveAndEnabled() &&
            b->interactable()) {
            return b;
        }
    }
    return nullptr;
}

bool AutopilotSystem::declineContinue(engine::Runtime& runtime) {
    bool declined = declineHandler && declineHandler(runtime);
    auto* ui = runtime.findSystem<engine::UiSystem>();
    if (!declined && !declineButtonPath.empty()) {
        engine::SceneObject* button = runtime.findByPath(declineButtonPath);
        declined = button && ui && engine::sendExternalClick(runtime, *button);
        if (!declined) {
            engine::Log::warning("Autopilot: the decline button '" + declineButtonPath + "' took no click");
        }
    }
    RaceMaster* race = RaceMaster::instance.get();
    AccidentPreventer* offer = race ? continueOffer(runtime, *race) : nullptr;
    if (!declined && offer && offer->isOpen()) {
        // A click on the window's decline button, as a player declines: whatever the scene wired
        // to that button (the decline's analytics event) runs too.
        engine::Button* button = declineButton(*offer);
        declined =
            button && ui && engine::sendExternalClick(runtime, button->sceneObject()) && !offer->isOpen();
        if (!declined) {
            engine::Log::warning(button ? "Autopilot: the continue offer's decline button did not close it; "
                                          "declining through the offer itself"
                                        : "Autopilot: the continue offer has no decline button to click; "
                                          "declining through the offer itself");
            offer->WatchNo();
            declined = true;
        }
    }
    if (declined) {
        engine::Log::info("Autopilot: continue offer declined");
        ++declined_;
    } else {
        engine::Log::info("Autopilot: no way to decline the continue offer; waiting for it to run out");
    }
    return declined;
}

bool installAutopilot(engine::Runtime& runtime, std::string_view mode) {
    const auto parsed = parseAutopilotMode(mode);
    if (!parsed) {
        engine::Log::error("Autopilot: unknown mode '" + std::string(mode) + "' (drive or crash)");
        return false;
    }
    runtime.system<engine::InputState>();
    if (auto* installed = runtime.findSystem<AutopilotSystem>()) {
        installed->setMode(*parsed);
    } else {
        runtime.addSystem<AutopilotSystem>(*parsed);
    }
    engine::Log::info("Autopilot: " + std::string(mode));
    return true;
}

} // namespace velkora
