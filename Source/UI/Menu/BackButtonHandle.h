#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

#include <vector>

namespace velkora {

// The back key (Escape, the phone's back) on the menu screens, on release: one step back from
// the location panel to the game type panel, closes the game type panel, closes an open quit
// panel, closes the last shown of the other dialogs, and otherwise asks whether to quit.
class BackButtonHandle : public engine::Component {
public:
    engine::SceneObject* modePanel = nullptr;
    engine::SceneObject* locationPanel = nullptr;
    engine::SceneObject* quitPanel = nullptr;
    // Further dialogs of the screen, in drawing order (a later one lies above an earlier one).
    std::vector<engine::WeakRef<engine::SceneObject>> dialogs;

    // One press of the back key.
    void back();

protected:
    void update() override;

private:
    bool closeLastDialog();
};

} // namespace velkora
