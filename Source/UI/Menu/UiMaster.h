#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/StaticEvent.h"
#include "Source/UI/Base/UiEventTypes.h"
#include "Source/Utilities/IMessaging.h"

#include <vector>

namespace velkora {

class BasePanel;

using onCar = engine::StaticEvent<const UiObject&>;
using onStart = engine::StaticEvent<>;

// The master of the menu screens on top of the garage: which screen shows first (the
// touch-to-start splash once per run, then the garage screen), the car-switch and start-game
// events, and the need-more pop-up of a failed purchase.
class UiMaster : public engine::Component, public IMessaging {
public:
    static inline onCar onCarSwitch{"UiMaster", "onCarSwitch", "onCar",
                                    "No listeners found for event 'onCarSwitch'"};
    static inline onStart onStartGame{"UiMaster", "onStartGame", "onStart",
                                      "No listeners found for event 'onStartGame'"};
    // True until the first UiMaster of the run starts.
    static inline bool showTouchSplash = true;

    engine::SceneObject* garagePanel = nullptr;
    engine::SceneObject* popupPanel = nullptr;
    engine::SceneObject* splashPanel = nullptr;
    std::vector<BasePanel*> panels;

    void switchCar(int dir);
    void startGame();
    void spawnPopUpPanel(int cash, int dia);

    void subscribe() override;
    void unsubscribe() override;

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
};

} // namespace velkora
