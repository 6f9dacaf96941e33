#pragma once

#include "Source/UI/Base/BasePanel.h"

namespace velkora {

// World A (grass) or world B (desert).
class LocationPanel : public BasePanel {
public:
    void chooseLocationWorldA();
    void chooseLocationWorldB();
};

} // namespace velkora
