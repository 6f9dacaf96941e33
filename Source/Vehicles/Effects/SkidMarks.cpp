/*
 * Turns a wheel node's sideways movement into a visible mark and matching slip events. Each frame
 * updateTurnMark measures the move, decides whether the car slides or brakes, lets enableSkid
 * switch the line, and reports the line's resulting state through setIsSkidding. The events
 * therefore follow what is shown, including the short time a mark lingers.
 */
#include "Source/Vehicles/Effects/SkidMarks.h"

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Effects/LineRenderer.h"

#include <cmath>

namespace velkora {

SkidMarks::SkidMarks(engine::LineRenderer* line, SKID_SIDE side, float minimalSideSpeed)
    : minimalSideSpeed(minimalSideSpeed), side(side), line_(line) {
    if (!line_) {
        return;
    }
    line_->setPositionCount(2);
    line_->setPosition(0, glm::vec3(0.0f));
    line_->setPosition(1, glm::vec3(0.0f));
    line_->setWidth(width, width);
    line_->setEnabled(false);
}

float SkidMarks::getOffsetDelta(const engine::Transform& node) {
    // Call this once per frame: it overwrites lastPosition, so a second call in the same frame
    // would return 0.
    newPosition = node.position();
    const float delta = (newPosition.x - lastPosition.x) * -3.0f;
    lastPosition = newPosition;
    return delta;
}

void SkidMarks::updateTurnMark(float& currentLength, const engine::Transform& node, SKID_SIDE markSide,
                               bool isBraking) {
    offsetDelta = getOffsetDelta(node);
    lastOffsetSign = offsetDelta < 0.0f ? -1.0f : 1.0f;
    lastSideSign = markSide == SKID_SIDE::LEFT ? -1.0f : 1.0f;
    // Moving 0.2 to positive x gives -0.6, which passes a limit of 0.4 and matches the left side's
    // sign, so only the left mark shows. Braking skips both tests.
    const bool turning =
        isBraking || (std::fabs(offsetDelta) > minimalSideSpeed && lastOffsetSign == lastSideSign);
    enableSkid(turning);
    // Without a line no mark can show, so no slip event is raised either.
    if (!line_) {
        return;
    }
    line_->setPosition(1, {offsetDelta, 0.0f, -currentLength});
    const bool shown = line_->enabled();
    if (!shown) {
        // This writes to the caller's smoothed length through the reference.
        currentLength = 0.0f;
    }
    setIsSkidding(shown);
}

void SkidMarks::enableSkid(bool isTurning) {
    // Refilled before the countdown below, so a continuing slide keeps the line on; it goes off
    // only when the counter runs out, which also arms the next mark.
    if (isTurning) {
        showCounter = skidShowTime;
    }
    if (armed && isTurning) {
        if (line_) {
            line_->setEnabled(true);
        }
        showCounter = skidShowTime;
        armed = false;
        return;
    }
    showCounter -= engine::Time::deltaTime();
    if (showCounter <= 0.0f) {
        if (line_) {
            line_->setEnabled(false);
        }
        armed = true;
    }
}

void SkidMarks::setIsSkidding(bool value) {
    // The caller passes the state every frame; without this check the events would repeat each
    // time.
    if (value == isSkidding_) {
        return;
    }
    isSkidding_ = value;
    if (value) {
        sendSkidBegin(side);
    } else {
        sendSkidEnd(side);
    }
}

void SkidMarks::sendSkidBegin(SKID_SIDE markSide) {
    (markSide == SKID_SIDE::LEFT ? onSlipLeftBegin : onSlipRightBegin).raise(true);
}

void SkidMarks::sendSkidEnd(SKID_SIDE markSide) {
    (markSide == SKID_SIDE::LEFT ? onSlipLeftEnd : onSlipRightEnd).raise(false);
}

} // namespace velkora
