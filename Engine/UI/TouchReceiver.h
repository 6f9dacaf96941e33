#pragma once

#include "Engine/UI/UiElement.h"

namespace engine {

// Routes pointers to the UI elements of the Canvas on the same object. A canvas without an
// enabled TouchReceiver is drawn but ignores pointers, so its elements neither react nor
// block: pointers reach the canvases below it. Disabling every receiver blocks all touches
// on the interface (panel animations do so while they run). The UiSystem keeps whether each
// canvas receives; the receiver's coming, going and enabling reach it through UiElement.
class TouchReceiver : public UiElement {
public:
    static constexpr bool kNoFrameCalls = true;
};

} // namespace engine
