#pragma once

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Source/UI/Base/UiEventTypes.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
class Image;
class Button;
} // namespace engine

namespace velkora::garage_ui {

// The garage's panels poll their state every few frames; these write only what changed, so a
// frame that changes nothing touches no UI element. Null references are passed by.
void setActive(engine::SceneObject* object, bool active);
void setText(engine::Text* text, std::string_view value);
void setNumber(engine::Text* text, uint64_t value);
void setImageEnabled(engine::Image* image, bool enabled);
void setInteractable(engine::Button* button, bool interactable);

// Where spawned slot buttons go: row by row from `origin`, `step` apart (parent pixels).
struct SlotGrid {
    glm::vec2 origin{0.0f};
    glm::vec2 step{0.0f};
    int perRow = 1;

    // Places the object's rect transform (if it has one) at slot `index`.
    void place(engine::SceneObject& object, size_t index) const;
};

// A copy of the slot button template under `panel` at slot `index` of `grid`; nullptr when the
// template builds nothing.
engine::SceneObject* spawnSlot(engine::Runtime& runtime, const std::string& slotTemplate,
                               engine::SceneObject& panel, const SlotGrid& grid, size_t index);

// One slot button per catalogue slot (at most 255: a slot's index travels as one byte), named
// `namePrefix` + its index so that each slot has a path of its own (scripts, --list-ui),
// initialised with its index and listed with its engine button (either may be null).
template <class SlotButton, class Slot>
void spawnCatalogueSlots(engine::Runtime& runtime, const std::string& slotTemplate,
                         engine::SceneObject& panel, const SlotGrid& grid, const std::vector<Slot>& slots,
                         std::string_view namePrefix, std::vector<engine::Button*>& buttons,
                         std::vector<SlotButton*>& slotButtons) {
    const size_t n = std::min<size_t>(slots.size(), 255);
    for (size_t i = 0; i < n; ++i) {
        engine::SceneObject* copy = spawnSlot(runtime, slotTemplate, panel, grid, i);
        if (!copy) {
            continue;
        }
        copy->setName(std::string(namePrefix) + std::to_string(i));
        auto* slotButton = copy->getComponent<SlotButton>();
        if (slotButton) {
            slotButton->initializeButton(UiObject(static_cast<uint8_t>(i)));
        }
        buttons.push_back(copy->getComponent<engine::Button>());
        slotButtons.push_back(slotButton);
    }
}

// Shows each slot button's lock while its catalogue slot is locked.
template <class SlotButton, class Slot, class IsUnlocked>
void showLocks(const std::vector<SlotButton*>& slotButtons, const std::vector<Slot>& slots,
               IsUnlocked isUnlocked) {
    for (size_t i = 0; i < slotButtons.size() && i < slots.size(); ++i) {
        if (slotButtons[i]) {
            setActive(slotButtons[i]->lockImage, !isUnlocked(slots[i]));
        }
    }
}

} // namespace velkora::garage_ui
