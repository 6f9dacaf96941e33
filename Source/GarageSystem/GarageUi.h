#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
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

} // namespace velkora::garage_ui
