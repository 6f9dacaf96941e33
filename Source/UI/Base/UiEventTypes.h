#pragma once

#include "Engine/Core/StaticEvent.h"

#include <any>
#include <vector>

namespace velkora {

// The loosely typed payloads of panel and slot-button events: whatever the sender was
// initialized with (a slot index, a record, ...). Listeners read them with std::any_cast.
using UiObject = std::any;
using UiObjects = std::vector<std::any>;

// Event types of panels and slot buttons.
using onPanel = engine::StaticEvent<const UiObject&>;      // a panel became enabled or active
using onButton = engine::StaticEvent<const UiObject&>;     // a slot button with one value
using onButtonExt = engine::StaticEvent<const UiObjects&>; // a slot button with a value list

} // namespace velkora
