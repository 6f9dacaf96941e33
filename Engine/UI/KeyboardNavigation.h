#pragma once

#include "Engine/Core/System.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Render/UiTypes.h"

#include <glm/vec2.hpp>

#include <optional>
#include <vector>

namespace engine {

class InputState;
class SceneObject;
class Selectable;
class UiSystem;

// Moves the UI's selection with the keyboard and presses what it selected, so every screen can
// be used without a pointer:
//   - arrows move to the nearest control in that direction (a selected slider takes Left and
//     Right as steps of a tenth of its range instead);
//   - Tab and Shift+Tab walk the controls in reading order, wrapping around;
//   - Enter clicks the selected control (a button's click, a toggle's flip).
// Only controls a pointer could use are reached: shown, interactable, navigable, and on top at
// their centre (a modal window hides what lies below it). The first key with nothing selected
// selects the first control in reading order; Enter presses a lone control at once. Runs after the UiSystem
// in beginFrame; frames without one of those keys cost a few key reads.
class KeyboardNavigation : public System {
public:
    int order() const override { return -899; }
    void beginFrame(Runtime& runtime) override;

    // The screen rect of the control selected by keyboard, while it still is the selection
    // (drawn as a focus frame); nothing after a pointer chose another one.
    std::optional<UiRect> focusRect(const UiSystem& ui) const;

    // The controls keyboard navigation can reach now, in reading order.
    std::vector<Selectable*> reachable(UiSystem& ui) const;

private:
    enum class Move { Up, Down, Left, Right, Next, Previous };

    void collect(UiSystem& ui, std::vector<Selectable*>& out) const;
    void move(UiSystem& ui, Move direction);
    void press(UiSystem& ui);
    void focus(UiSystem& ui, Selectable& target);
    Selectable* current(UiSystem& ui, const std::vector<Selectable*>& candidates) const;

    WeakRef<SceneObject> focused_;
    std::vector<Selectable*> candidates_; // kept so that a key press allocates nothing
};

} // namespace engine
