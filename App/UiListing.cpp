/*
 * Lists the clickable UI objects of the current scene as lines of text. listClickableUi starts at
 * the root objects that carry a canvas, and walk goes down through their active children, adding a
 * line of path, state and label for whatever takes clicks.
 */
#include "App/UiListing.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/PointerEvents.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Text.h"

namespace velkora::app {

namespace {

using engine::SceneObject;

// A disabled click handler doesn't count, so its object gets no line.
bool clickable(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<const engine::IPointerClickHandler*>(c.get()) && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The same test a click goes through.
bool interactable(const SceneObject& o) {
    // A canvas group can switch off a whole branch, so it is asked before the object's own
    // components.
    if (!engine::CanvasGroup::effectOn(o).interactable) {
        return false;
    }
    for (const auto& c : o.components()) {
        const auto* s = dynamic_cast<const engine::Selectable*>(c.get());
        if (s && s->isActiveAndEnabled() && !s->interactable()) {
            return false;
        }
    }
    return true;
}

// Searches depth first, the object before its children, and passes over empty or inactive texts.
const engine::Text* firstText(const SceneObject& o) {
    if (!o.activeInHierarchy()) {
        return nullptr;
    }
    if (const auto* t = o.getComponent<engine::Text>(); t && t->isActiveAndEnabled() && !t->text().empty()) {
        return t;
    }
    for (const engine::Transform* child : o.transform().children()) {
        if (const engine::Text* t = firstText(child->sceneObject())) {
            return t;
        }
    }
    return nullptr;
}

void walk(const SceneObject& o, std::vector<std::string>& out) {
    if (!o.activeInHierarchy()) {
        return;
    }
    if (clickable(o)) {
        // Three fields parted by tabs; without a label the last stays empty but its tab remains.
        std::string line = o.path() + "\t" + (interactable(o) ? "interactable" : "disabled") + "\t";
        if (const engine::Text* label = firstText(o)) {
            line += label->text();
        }
        out.push_back(std::move(line));
    }
    // Goes on below a clickable object too, so one nested in another gets its own line after it.
    for (const engine::Transform* child : o.transform().children()) {
        walk(child->sceneObject(), out);
    }
}

} // namespace

std::vector<std::string> listClickableUi(engine::Runtime& runtime) {
    std::vector<std::string> out;
    for (SceneObject* root : runtime.rootObjects()) {
        // The canvas has to be on the root itself for its tree to be listed.
        if (root->getComponent<engine::Canvas>()) {
            walk(*root, out);
        }
    }
    return out;
}

} // namespace velkora::app
