#pragma once

#include "Engine/Core/StaticEvent.h"
#include "Source/Utilities/CustomMono.h"

namespace velkora {

// A trigger on a traffic car that reports a close overtake of the player's car.
class OvertakeTrigger : public CustomMono {
public:
    static inline engine::StaticEvent<> onOvertakeTrigger{"OvertakeTrigger", "onOvertakeTrigger", "onOvertake",
                                                          "No listeners found for event 'onOvertakeTrigger'"};
};

} // namespace velkora
