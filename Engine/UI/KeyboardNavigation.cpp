/*
 * Turns a key press into a change of selection, a slider step or a click. Each press first gathers
 * the reachable controls from the current draw list in reading order, then looks for the selected
 * one among them and acts from there. The UiSystem owns the selection; focused_ only remembers
 * which object the keyboard last chose, so that a focus frame can be told apart from a selection
 * made otherwise.
 */
#include "Engine/UI/KeyboardNavigation.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

glm::vec2 centreOf(const UiRect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

UiRect rectOf(const Selectable& s) {
    return RectTransform::placementOf(s.sceneObject()).bounds();
}

bool isWithin(const SceneObject* object, const SceneObject& root) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (&t->sceneObject() == &root) {
            return true;
        }
    }
    return false;
}

// Reading order: rows from the top (centres within a third of the smaller height count as one
// row), then left to right.
bool readsBefore(const Selectable* a, const Selectable* b) {
    const UiRect ra = rectOf(*a), rb = rectOf(*b);
    const glm::vec2 ca = centreOf(ra), cb = centreOf(rb);
    // Heights of 30 and 60 give a tolerance of 10, so centres 8 apart vertically are ordered by x
    // and centres 12 apart by y.
    const float rowTolerance = std::min(ra.height, rb.height) / 3.0f;
    if (std::abs(ca.y - cb.y) > rowTolerance) {
        return ca.y < cb.y;
    }
    return ca.x < cb.x;
}

} // namespace

std::vector<Selectable*> KeyboardNavigation::reachable(UiSystem& ui) const {
    std::vector<Selectable*> out;
    collect(ui, out);
    return out;
}

void KeyboardNavigation::collect(UiSystem& ui, std::vector<Selectable*>& out) const {
    out.clear();
    for (const UiDrawItem& item : ui.buildDrawList()) {
        if (!item.receivesPointer || !item.interactable || !item.graphic) {
            continue;
        }
        auto* s = item.graphic->sceneObject().getComponent<Selectable>();
        // The search through the list keeps a control with several graphics on its object from
        // being entered twice.
        if (!s || !s->isActiveAndEnabled() || !s->isInteractable() || !s->navigable() ||
            std::find(out.begin(), out.end(), s) != out.end()) {
            continue;
        }
        // On top at its centre: nothing drawn later covers it there.
        const Graphic* hit = ui.raycast(centreOf(item.screenRect));
        // The hit may be a child, such as a label on a button, so anything in the control's
        // subtree counts as the control itself.
        if (hit && isWithin(&hit->sceneObject(), s->sceneObject())) {
            out.push_back(s);
        }
    }
    std::stable_sort(out.begin(), out.end(), readsBefore);
}

// Gives null both when nothing is selected and when the selected object is not reachable at
// present, so callers treat a covered or disabled selection like none.
Selectable* KeyboardNavigation::current(UiSystem& ui, const std::vector<Selectable*>& candidates) const {
    SceneObject* selected = ui.selectedObject();
    for (Selectable* s : candidates) {
        if (&s->sceneObject() == selected) {
            return s;
        }
    }
    return nullptr;
}

void KeyboardNavigation::focus(UiSystem& ui, Selectable& target) {
    ui.setSelectedObject(&target.sceneObject());
    // Recorded beside the UiSystem's selection because focusRect() shows a frame only while the
    // two agree.
    focused_ = WeakRef<SceneObject>(&target.sceneObject());
}

void KeyboardNavigation::move(UiSystem& ui, Move direction) {
    // Gathered anew for each press, so raw pointers left over from an earlier press are never
    // followed.
    collect(ui, candidates_);
    const std::vector<Selectable*>& candidates = candidates_;
    if (candidates.empty()) {
        return;
    }
    Selectable* from = current(ui, candidates);
    if (!from) {
        focus(ui, *candidates.front());
        return;
    }
    if (direction == Move::Next || direction == Move::Previous) {
        const auto at = std::find(candidates.begin(), candidates.end(), from) - candidates.begin();
        const auto n = static_cast<std::ptrdiff_t>(candidates.size());
        // Going n - 1 forward is one step back without a negative operand for the remainder: with
        // 4 controls, Previous from index 0 gives (0 + 3) % 4 = 3.
        const std::ptrdiff_t step = direction == Move::Next ? 1 : n - 1;
        focus(ui, *candidates[static_cast<std::size_t>((at + step) % n)]);
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(from);
        slider && (direction == Move::Left || direction == Move::Right)) {
        // A slider from 0 to 5 moves by 0.5 a press. Up and Down skip this branch and leave the
        // slider for another control.
        const float step = (slider->maxValue() - slider->minValue()) / 10.0f;
        slider->setValue(slider->value() + (direction == Move::Right ? step : -step));
        // The selection does not change here, but a slider first chosen by pointer now counts as
        // focused by keyboard and gets its frame.
        focused_ = WeakRef<SceneObject>(&from->sceneObject());
        return;
    }
    // The nearest control whose centre lies that way; sideways distance counts double, so a
    // control straight ahead wins over a nearer one off to the side.
    const glm::vec2 axis = direction == Move::Up     ? glm::vec2(0.0f, -1.0f)
                           : direction == Move::Down ? glm::vec2(0.0f, 1.0f)
                           : direction == Move::Left ? glm::vec2(-1.0f, 0.0f)
                                                     : glm::vec2(1.0f, 0.0f);
    const glm::vec2 origin = centreOf(rectOf(*from));
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : candidates) {
        if (s == from) {
            continue;
        }
        const glm::vec2 d = centreOf(rectOf(*s)) - origin;
        // Splits the offset into distance along the direction and distance to the side. Screen y
        // grows downwards, which is why Up is the negative axis.
        const float along = d.x * axis.x + d.y * axis.y;
        const float across = std::abs(d.x * axis.y - d.y * axis.x);
        // Drops controls behind the current one or level with it; the half pixel absorbs rounding
        // between controls in one row or column.
        if (along <= 0.5f) {
            continue;
        }
        // A control 100 straight ahead scores 100 and beats one 60 ahead but 30 aside, which
        // scores 60 + 60 = 120. On equal scores the one earlier in reading order stays.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    // With no control that way the selection stays put; unlike Tab, the arrows do not wrap around.
    if (best) {
        focus(ui, *best);
    }
}

void KeyboardNavigation::press(UiSystem& ui) {
    collect(ui, candidates_);
    const std::vector<Selectable*>& candidates = candidates_;
    Selectable* s = current(ui, candidates);
    if (!s && candidates.size() == 1) {
        s = candidates.front(); // a lone control (a "touch to start" screen) needs no choosing
    }
    if (s) {
        // Selecting comes before the click, so a click handler already finds this control selected
        // and may choose another without being overruled.
        focus(ui, *s);
        ui.sendClick(s->sceneObject());
    } else if (!candidates.empty()) {
        // With several controls and none selected, this press only shows where the selection
        // starts; a second press clicks.
        focus(ui, *candidates.front());
    }
}

void KeyboardNavigation::beginFrame(Runtime& runtime) {
    const InputState* input = runtime.findSystem<InputState>();
    UiSystem* ui = runtime.findSystem<UiSystem>();
    if (!input || !ui) {
        return;
    }
    const bool shift = input->key(Key::LeftShift) || input->key(Key::RightShift);
    // One chain, so a frame carries out at most one action; with several keys going down together,
    // the first test that holds wins.
    if (input->keyDown(Key::Tab)) {
        move(*ui, shift ? Move::Previous : Move::Next);
    } else if (input->keyDown(Key::Up)) {
        move(*ui, Move::Up);
    } else if (input->keyDown(Key::Down)) {
        move(*ui, Move::Down);
    } else if (input->keyDown(Key::Left)) {
        move(*ui, Move::Left);
    } else if (input->keyDown(Key::Right)) {
        move(*ui, Move::Right);
    } else if (input->keyDown(Key::Enter)) {
        press(*ui);
    }
}

std::optional<UiRect> KeyboardNavigation::focusRect(const UiSystem& ui) const {
    SceneObject* object = focused_.get();
    // The remembered object may have been destroyed, lost the selection or been hidden since the
    // key press, and each of these ends the frame.
    if (!object || ui.selectedObject() != object || !object->activeInHierarchy()) {
        return std::nullopt;
    }
    return RectTransform::placementOf(*object).bounds();
}

} // namespace engine
