#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The standard Penner easing curves. Every curve maps 0 to 0 and 1 to 1; Back and Elastic
// overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The eased value of `t`; t is clamped to [0, 1] first.
float evaluateEase(Ease ease, float t);

// "OutQuad" and the like; easeFromName accepts exactly these names.
std::string_view easeName(Ease ease);
std::optional<Ease> easeFromName(std::string_view name);

} // namespace engine
