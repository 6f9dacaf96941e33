/*
 * Folds the enabled groups on an object into one Effect and combines it with those above, either
 * climbing from an object to the root or one level at a time while a tree is walked downwards.
 * Both ways go through ownEffect, which reads a component list or a span of groups alike. The
 * setters store only a value that differs and then tell the UiSystem, if there is one, so
 * repeating a value costs no notification.
 */
#include "Engine/UI/CanvasGroup.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {

namespace {

// The enabled groups among `groups`; false when there is none.
template <class Groups> bool ownEffect(const Groups& groups, CanvasGroup::Effect& own, bool& ignoreParents) {
    bool any = false;
    // Groups on the same object fold together: alphas 0.5 and 0.5 give 0.25, a single false
    // switches a flag off, and one group ignoring its parents does so for the whole object.
    for (const CanvasGroup* g : groups) {
        // GroupsOf yields null for a component of another kind, so the null test is part of the
        // filtering.
        if (!g || !g->enabled() || g->isDestroyed()) {
            continue;
        }
        any = true;
        own.alpha *= g->alpha();
        own.interactable = own.interactable && g->interactable();
        own.blocksRaycasts = own.blocksRaycasts && g->blocksRaycasts();
        ignoreParents = ignoreParents || g->ignoreParentGroups();
    }
    return any;
}

// The groups among an object's components.
struct GroupsOf {
    const SceneObject& object;
    struct Iterator {
        std::vector<std::unique_ptr<Component>>::const_iterator at;
        const CanvasGroup* operator*() const { return dynamic_cast<const CanvasGroup*>(at->get()); }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    Iterator begin() const { return {object.components().begin()}; }
    Iterator end() const { return {object.components().end()}; }
};

CanvasGroup::Effect multiply(const CanvasGroup::Effect& a, const CanvasGroup::Effect& b) {
    return {a.alpha * b.alpha, a.interactable && b.interactable, a.blocksRaycasts && b.blocksRaycasts};
}

} // namespace

void CanvasGroup::changed() {
    if (UiSystem* ui = uiSystem()) {
        ui->noteGroupChanged(*this);
    }
}

void CanvasGroup::tellUi(UiSystem& ui, UiLifecycle step) {
    if (step == UiLifecycle::Enable || step == UiLifecycle::Disable) {
        ui.noteGroupChanged(*this);
    } else {
        ui.noteStructureChanged();
    }
}

void CanvasGroup::setAlpha(float alpha) {
    // NaN keeps the old alpha. Clamping would let it through, and as NaN equals nothing, later NaN
    // writes would count as changes too.
    const float a = std::isnan(alpha) ? alpha_ : std::clamp(alpha, 0.0f, 1.0f);
    if (a != alpha_) {
        alpha_ = a;
        changed();
    }
}

void CanvasGroup::setInteractable(bool on) {
    if (interactable_ != on) {
        interactable_ = on;
        changed();
    }
}

void CanvasGroup::setBlocksRaycasts(bool on) {
    if (blocksRaycasts_ != on) {
        blocksRaycasts_ = on;
        changed();
    }
}

void CanvasGroup::setIgnoreParentGroups(bool on) {
    if (ignoreParentGroups_ != on) {
        ignoreParentGroups_ = on;
        changed();
    }
}

CanvasGroup::Effect CanvasGroup::effectOn(const SceneObject& object) {
    Effect e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        Effect own;
        bool ignore = false;
        if (ownEffect(GroupsOf{t->sceneObject()}, own, ignore)) {
            e = multiply(e, own);
            // The ignoring object's own effect is already multiplied in before the climb stops:
            // 0.5 here, 0.8 on an ignoring parent and 0.5 above that give 0.4, not 0.2.
            if (ignore) {
                break;
            }
        }
    }
    return e;
}

CanvasGroup::Effect CanvasGroup::combine(const Effect& inherited, const SceneObject& object) {
    Effect own;
    bool ignore = false;
    // Disabled groups count as none, so a disabled group that ignores its parents cuts nothing
    // off.
    if (!ownEffect(GroupsOf{object}, own, ignore)) {
        return inherited;
    }
    return ignore ? own : multiply(inherited, own);
}

CanvasGroup::Effect CanvasGroup::combine(const Effect& inherited, std::span<CanvasGroup* const> groups) {
    Effect own;
    bool ignore = false;
    if (!ownEffect(groups, own, ignore)) {
        return inherited;
    }
    return ignore ? own : multiply(inherited, own);
}

} // namespace engine
