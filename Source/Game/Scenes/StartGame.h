#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

namespace velkora {

class LoadingManager;

// The start scene's hand-over: reports the screen size and the game load, then loads the garage.
class StartGame : public engine::Component {
public:
    engine::WeakRef<LoadingManager> loadingManager;

protected:
    void start() override;
};

// Sets up the tween engine before anything animates.
class PreInit : public engine::Component {
protected:
    void start() override;
};

} // namespace velkora
