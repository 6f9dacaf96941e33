#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"

#include <string>

namespace engine {
class Text;
class TweenAnimation;
} // namespace engine

namespace velkora {

// A counting label: when enabled (or once `waitForTween` has finished) it counts from
// `fromValue` to `toValue` over one second, writing every step into its own text.
class NumberAnimation : public engine::Component {
public:
    engine::Text* txt = nullptr; // its own text, taken at creation
    std::string oldValue;        // what the text showed at creation
    int animatedValue = 0;
    int fromValue = 0;
    float delay = 0.0f;
    engine::Ease ease = engine::Ease::OutQuad;
    engine::WeakRef<engine::TweenAnimation> waitForTween; // none: count at once
    bool isInitialised = false;
    engine::TweenHandle tween;

    int toValue() const { return toValue_; }
    // Stores the end value; a running count keeps its duration and heads for the new value.
    void setToValue(int value);

    void animate();

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    int toValue_ = 0;
};

} // namespace velkora
