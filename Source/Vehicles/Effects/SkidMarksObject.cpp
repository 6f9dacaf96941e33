/*
 * Feeds one SkidMarks worker per frame with a smoothed length and the braking state. Start has to
 * run first, as it creates the worker; until then, or without an input master, update does
 * nothing.
 */
#include "Source/Vehicles/Effects/SkidMarksObject.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Time.h"
#include "Engine/Effects/LineRenderer.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/InputControl/InputMaster.h"

#include <cmath>

namespace velkora {

void SkidMarksObject::awake() {
    initializeCustomMono();
}

void SkidMarksObject::start() {
    lineRenderer = getComponent<engine::LineRenderer>();
    if (!lineRenderer) {
        engine::Log::error("Skid mark line renderer is null");
    }
    // Made even without a line, which the worker tolerates. The side speed limit is copied here,
    // so later changes to the field do not reach it.
    skidMarks = std::make_unique<SkidMarks>(lineRenderer, skidMarkSide, minimalSideSpeed);
}

void SkidMarksObject::update() {
    const InputMaster* input = InputMaster::instance.get();
    if (!input || !skidMarks) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    const GameDataContainer* game = GameDataContainer::instance;
    lastSpeedFactor = game ? std::fabs(game->tilesMoveSpeed) : 0.0f;
    // The sign of the road speed is dropped, so a speed of 30 or -30 gives a length of 10.
    lastTargetLength = lastSpeedFactor / lengthDenominator;
    // The smoothing time grows with the frame time: 12 frames at 60 per second make 0.2 s.
    currentLength =
        engine::math::smoothDamp(currentLength, lastTargetLength, lengthVelocity, dt * appearanceDelay, dt);
    lastBrakeState = input->control.driveInput < 0.0f;
    skidMarks->updateTurnMark(currentLength, transform(), skidMarkSide, lastBrakeState);
}

} // namespace velkora
