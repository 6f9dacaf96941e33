#pragma once

#include "Engine/Core/Component.h"

namespace engine {

// Routes pointers to the UI elements of the Canvas on the same object. A canvas without an
// enabled TouchReceiver is drawn but ignores pointers, so its elements neither react nor
// block: pointers reach the canvases below it. Disabling every receiver blocks all touches
// on the interface (panel animations do so while they run).
class TouchReceiver : public Component {
public:
    static constexpr bool kNoFrameCalls = true;

protected:
    // Reported to the UiSystem, which keeps whether each canvas receives.
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void changed();
};

} // namespace engine
