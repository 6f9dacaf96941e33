#pragma once

namespace engine {
class Selectable;
}

namespace velkora {

class UIButton;

// Makes a control held by touch tracking (rather than by the UI toolkit) look pressed: the
// button's highlighted sprite becomes its pressed sprite, which the selected state shows.
// The normal, pressed and disabled sprites are left as they are.
class ButtonHelper {
public:
    static void ChangeButtonToHoverState(engine::Selectable* button);
    static void ChangeButtonToNormalState(engine::Selectable* button);
};

} // namespace velkora
