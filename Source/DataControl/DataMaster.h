#pragma once

#include "Engine/Core/Component.h"
#include "Source/DataControl/BaseDataContainer.h"

#include <vector>

namespace velkora {

// Drives the data containers through the life of its scene: initialize at creation (and a
// reset on the very first launch), load when enabled, upkeep every frame, save when disabled.
// Leaving a scene therefore saves everything and entering one loads it.
class DataMaster : public engine::Component {
public:
    // Set in the scene; the order is the order of every pass. Containers are process-wide
    // assets that outlive the scene.
    std::vector<BaseDataContainer*> dataContainers;

    void initializeContainers();
    void updateContainers();
    void saveData();
    void loadData();
    void globalReset();
    // True exactly once: on the first launch, when "run0" is not yet in the store.
    bool IsFirstRun();

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

} // namespace velkora
