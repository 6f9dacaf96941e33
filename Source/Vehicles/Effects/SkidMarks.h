#pragma once

#include "Engine/Core/StaticEvent.h"

#include <glm/vec3.hpp>

namespace engine {
class LineRenderer;
class Transform;
} // namespace engine

namespace velkora {

enum class SKID_SIDE { LEFT = 0, RIGHT = 1 };

// The delegate of the slip events: true when a mark begins, false when it ends.
using onSlip = engine::StaticEvent<bool>;

// One skid mark: a two-point line behind a wheel, shown while the car slides towards the other
// side or brakes and for a short while after. Its begin and end drive the car's skid sound.
class SkidMarks {
public:
    static inline onSlip onSlipLeftBegin{"SkidMarks", "onSlipLeftBegin", "onSlip", nullptr};
    static inline onSlip onSlipLeftEnd{"SkidMarks", "onSlipLeftEnd", "onSlip", nullptr};
    static inline onSlip onSlipRightBegin{"SkidMarks", "onSlipRightBegin", "onSlip", nullptr};
    static inline onSlip onSlipRightEnd{"SkidMarks", "onSlipRightEnd", "onSlip", nullptr};

    static constexpr float width = 0.3f;
    static constexpr float skidShowTime = 0.15f; // seconds a mark stays after the slide

    // The line is owned by the mark's object, which owns this worker too.
    SkidMarks(engine::LineRenderer* line, SKID_SIDE side, float minimalSideSpeed);

    // One frame: `currentLength` (the smoothed mark length) is reset to 0 while the mark is
    // hidden, so that a new mark grows from nothing.
    void updateTurnMark(float& currentLength, const engine::Transform& node, SKID_SIDE side, bool isBraking);
    // The node's sideways move since the last call, times -3 (against the slide).
    float getOffsetDelta(const engine::Transform& node);
    void enableSkid(bool isTurning);
    void sendSkidBegin(SKID_SIDE side);
    void sendSkidEnd(SKID_SIDE side);

    bool IsSkidding() const { return isSkidding_; }
    // Acts only on a change and raises the side's begin or end event.
    void setIsSkidding(bool value);

    float minimalSideSpeed;
    float offsetDelta = 0.0f;
    float lastSideSign = 1.0f;
    float lastOffsetSign = 1.0f;
    glm::vec3 lastPosition{0.0f};
    glm::vec3 newPosition{0.0f};
    float showCounter = 0.0f;
    bool armed = false;
    SKID_SIDE side;

private:
    engine::LineRenderer* line_;
    bool isSkidding_ = false;
};

} // namespace velkora
