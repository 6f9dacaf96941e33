#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// On each road tile's "CentreLine" child: paints the marking between the two middle lanes for
// the race's game type when the tile is created, the double yellow line on a two-way road only.
class CentreLine : public engine::Component {
protected:
    void awake() override;
};

} // namespace velkora
