#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The continue offer shown after a wreck.
class AccidentPreventer : public engine::Component {};

} // namespace velkora
