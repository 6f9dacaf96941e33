#pragma once

#include "Engine/UI/Toggle.h"

namespace velkora {

// Sets a toggle's state, notifying its listeners only when `sendCallback` is set.
struct UISetExtensions {
    static void Set(engine::Toggle* instance, bool value, bool sendCallback) {
        if (!instance) {
            return;
        }
        if (sendCallback) {
            instance->setIsOn(value);
        } else {
            instance->setIsOnWithoutNotify(value);
        }
    }
};

} // namespace velkora
