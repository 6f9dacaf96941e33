#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// Starts the analytics service when the first scene is created.
class AnalyticsStarter : public engine::Component {
protected:
    void awake() override;
};

} // namespace velkora
