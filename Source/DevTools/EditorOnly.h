#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// Keeps its object (and what hangs below it) only in runs that stand in for the editor (--dev):
// anywhere else the object deactivates itself when it first wakes.
class EditorOnly : public engine::Component {
protected:
    void awake() override;
};

} // namespace velkora
