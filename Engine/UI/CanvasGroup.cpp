#include "Engine/UI/CanvasGroup.h"

#include "Engine/Core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The enabled groups on one object; false when it has none.
bool ownEffect(const SceneObject& object, CanvasGroup::Effect& own, bool& ignoreParents) {
    bool any = false;
    for (const auto& c : object.components()) {
        const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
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

CanvasGroup::Effect multiply(const CanvasGroup::Effect& a, const CanvasGroup::Effect& b) {
    return {a.alpha * b.alpha, a.interactable && b.interactable, a.blocksRaycasts && b.blocksRaycasts};
}

} // namespace

void CanvasGroup::setAlpha(float alpha) {
    alpha_ = std::isnan(alpha) ? alpha_ : std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::Effect CanvasGroup::effectOn(const SceneObject& object) {
    Effect e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        Effect own;
        bool ignore = false;
        if (ownEffect(t->sceneObject(), own, ignore)) {
            e = multiply(e, own);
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
    if (!ownEffect(object, own, ignore)) {
        return inherited;
    }
    return ignore ? own : multiply(inherited, own);
}

} // namespace engine
