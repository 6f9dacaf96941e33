#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/UiEvent.h"

#include <vector>

namespace velkora {

// One step of a series: the object it switches on, the objects whose hiding lets the series go
// on, and the calls it runs.
struct SeriesItem {
    engine::SceneObject* targetToEnable = nullptr;
    std::vector<engine::SceneObject*> targetsWaitDisabled;
    engine::UiEvent<> runOnEnable;
};

// Switches objects on one after another, each once the objects the step before waits on are
// all hidden (a guided tour of the screens).
class SeriesEnabler : public engine::Component {
public:
    std::vector<SeriesItem> sequence;

    void ExecuteSeries();
    void RunNextItem();

    bool isRunning() const { return running_; }
    int currentIndex() const { return current_; }

protected:
    void update() override;

private:
    void runItem(int index);

    int current_ = -1;
    bool running_ = false;
};

} // namespace velkora
