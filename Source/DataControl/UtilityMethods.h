#pragma once

namespace velkora {

struct UtilityMethods {
    // Linear map of [val_x_min, val_x_max] onto [val_y_min, val_y_max], not clamped.
    static float getMappedValue(float val_x, float val_x_min, float val_x_max, float val_y_min,
                                float val_y_max) {
        return (val_x - val_x_min) / (val_x_max - val_x_min) * (val_y_max - val_y_min) + val_y_min;
    }
};

struct HelperMethods {
    // +1 or -1: a random float in [-10, 10], +1 when it is above 0 (so 0 gives -1).
    static int getRandomSign();
};

} // namespace velkora
