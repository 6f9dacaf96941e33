#pragma once

#include "Source/UI/Base/BasePanel.h"

#include <cstdint>

namespace engine {
class Text;
}

namespace velkora {

// The cash and diamond counters, refreshed every `counterMax`-th frame.
class CashPanel : public BasePanel {
public:
    engine::Text* cashText = nullptr;
    engine::Text* diaText = nullptr;
    std::int32_t counter = 0;
    std::int32_t counterMax = 5;

    void initializePanel() override;

protected:
    void awake() override { initializePanel(); }
    void start() override { counter = counterMax; }
    void update() override;

private:
    void refresh();
};

} // namespace velkora
