/*
 * Hands each click to both virtual overloads, the single value first and then the list.
 */
#include "Source/UI/Base/BaseSlotButton.h"

namespace velkora {

void BaseSlotButton::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    sendSelectionData(selectionData);
    sendSelectionData(selectionDatas);
}

} // namespace velkora
