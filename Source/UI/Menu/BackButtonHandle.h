#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The back key (Escape, the phone's back) on the menu screens, on release: one step back from
// the location panel to the game type panel, closes the game type panel, closes an open quit
// panel, and otherwise asks whether to quit.
class BackButtonHandle : public engine::Component {
public:
    engine::SceneObject* modePanel = nullptr;
    engine::SceneObject* locationPanel = nullptr;
    engine::SceneObject* quitPanel = nullptr;

    // One press of the back key.
    void back();

protected:
    void update() override;
};

} // namespace velkora
