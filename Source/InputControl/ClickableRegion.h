#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// Marks the child of a steering button whose rectangle is the area that counts as touching
// that button.
class ClickableRegion : public engine::Component {};

} // namespace velkora
