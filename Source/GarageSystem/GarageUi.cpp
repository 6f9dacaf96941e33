#include "Source/GarageSystem/GarageUi.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"

#include <charconv>

namespace velkora::garage_ui {

void setActive(engine::SceneObject* object, bool active) {
    if (object && object->activeSelf() != active) {
        object->setActive(active);
    }
}

void setText(engine::Text* text, std::string_view value) {
    if (text && text->text() != value) {
        text->setText(value);
    }
}

void setNumber(engine::Text* text, uint64_t value) {
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    setText(text, std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

void setImageEnabled(engine::Image* image, bool enabled) {
    if (image && image->enabled() != enabled) {
        image->setEnabled(enabled);
    }
}

void setInteractable(engine::Button* button, bool interactable) {
    if (button && button->interactable() != interactable) {
        button->setInteractable(interactable);
    }
}

void SlotGrid::place(engine::SceneObject& object, size_t index) const {
    auto* rect = object.getComponent<engine::RectTransform>();
    if (!rect) {
        return;
    }
    const size_t row = perRow > 0 ? index / static_cast<size_t>(perRow) : 0;
    const size_t column = perRow > 0 ? index % static_cast<size_t>(perRow) : index;
    rect->setAnchoredPosition(origin + glm::vec2(step.x * float(column), step.y * float(row)));
}

engine::SceneObject* spawnSlot(engine::Runtime& runtime, const std::string& slotTemplate,
                               engine::SceneObject& panel, const SlotGrid& grid, size_t index) {
    engine::SceneObject* copy = runtime.instantiate(slotTemplate);
    if (copy) {
        copy->transform().setParent(&panel.transform(), false);
        grid.place(*copy, index);
    }
    return copy;
}

} // namespace velkora::garage_ui
