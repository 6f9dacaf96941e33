#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/PointerEvents.h"
#include "Source/UI/Base/UiEventTypes.h"

namespace velkora {

// Base of every clickable slot button. A click sends the single value and then the value list;
// a subclass overrides exactly one of the two sendSelectionData overloads to raise its class's
// event, so one click raises exactly one event.
class BaseSlotButton : public engine::Component, public engine::IPointerClickHandler {
public:
    UiObject selectionData;
    UiObjects selectionDatas;

    // The toolkit's click handler; the pointer event itself is not read.
    void OnPointerClick(engine::PointerEventData& eventData) final;

    // Subclasses store their data here; the base keeps what was authored.
    virtual void initializeButton(const UiObject& initData) { (void)initData; }
    virtual void initializeButton(const UiObjects& initDatas) { (void)initDatas; }

    // Empty here; a subclass raises its event from one of them.
    virtual void sendSelectionData(const UiObject& param) { (void)param; }
    virtual void sendSelectionData(const UiObjects& args) { (void)args; }
};

} // namespace velkora
