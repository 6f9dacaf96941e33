#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The back key (Escape, the phone's back) shows or hides the quit panel, on release.
class BackToQuit : public engine::Component {
public:
    engine::SceneObject* quitpanel = nullptr;

protected:
    void update() override;
};

} // namespace velkora
