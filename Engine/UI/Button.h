#pragma once

#include "Engine/UI/Selectable.h"
#include "Engine/UI/UiEvent.h"

namespace engine {

// A clickable control: a left click (press and release over it) runs onClick while it is
// active, enabled and interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // A click from code or a script, under the same conditions as a pointer click; false when
    // the button is hidden, disabled or not interactable.
    bool click();

    void OnPointerClick(PointerEventData& eventData) override;
};

} // namespace engine
