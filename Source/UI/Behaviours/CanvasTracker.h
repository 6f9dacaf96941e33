#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

#include <vector>

namespace engine {
class TouchReceiver;
}

namespace velkora {

// Keeps the interface's touch receivers, which the panel animations switch off while they run.
class CanvasTracker : public engine::Component {
public:
    std::vector<engine::WeakRef<engine::TouchReceiver>> graphicRaycasters;
    bool autoAcquireCanvas = true;

    // The registered tracker, else the first one found in the loaded scenes (nullptr if none).
    static CanvasTracker* Instance();

    // Every touch receiver of the loaded scenes, active or not.
    void acquireCanvases();

protected:
    void awake() override;
    // Releases a touch block the panels left behind (a panel hidden mid-animation no longer
    // checks its 0.2 s limit).
    void update() override;

private:
    static inline engine::WeakRef<CanvasTracker> instance_;
};

} // namespace velkora
