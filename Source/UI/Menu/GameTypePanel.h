#pragma once

#include "Source/UI/Base/BasePanel.h"

namespace engine {
class Text;
}

namespace velkora {

// One-way or two-way traffic, with the best score of each.
class GameTypePanel : public BasePanel {
public:
    engine::Text* highestScoreOneWayText = nullptr;
    engine::Text* highestScoreTwoWaysText = nullptr;

    void selectGameTypeOneWay();
    void selectGameTypeTwoWays();

    void initializePanel() override;

protected:
    void awake() override { initializePanel(); }
    void update() override;
};

} // namespace velkora
