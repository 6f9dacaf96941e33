#include "Engine/UI/UiSystem.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Selectable.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/TouchReceiver.h"

#include <algorithm>

namespace engine {

namespace {

// The object itself when it has an active, enabled component implementing H.
template <class H> bool hasHandler(const SceneObject& object) {
    for (const auto& c : object.components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) {
            return true;
        }
    }
    return false;
}

// The hit object or its nearest parent with a handler of kind H.
template <class H> SceneObject* findHandler(SceneObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (hasHandler<H>(t->sceneObject())) {
            return &t->sceneObject();
        }
    }
    return nullptr;
}

// Calls every active, enabled handler of kind H on the object. Indexes are re-read each
// step, since a handler may add components.
template <class H, class F> bool execute(SceneObject* object, F&& call) {
    if (!object || object->isDestroyed()) {
        return false;
    }
    bool any = false;
    const auto& components = object->components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) {
            continue;
        }
        if (H* h = dynamic_cast<H*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

// Presses and clicks reach the object: its canvas groups allow interaction and no
// Selectable on it is switched off.
bool accepts(const SceneObject& object) {
    if (!CanvasGroup::effectOn(object).interactable) {
        return false;
    }
    for (const auto& c : object.components()) {
        const auto* s = dynamic_cast<const Selectable*>(c.get());
        if (s && s->isActiveAndEnabled() && !s->interactable()) {
            return false;
        }
    }
    return true;
}

SceneObject* selectableAbove(SceneObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->sceneObject().components()) {
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) {
                return s->isInteractable() ? &t->sceneObject() : nullptr;
            }
        }
    }
    return nullptr;
}

bool isRootCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return !parent || !parent->sceneObject().getComponentInParent<Canvas>();
}

} // namespace

UiSystem::UiSystem() {
    drawList_.reserve(128);
    pointers_.reserve(11);
    spareHovered_.reserve(11);
    chain_.reserve(16);
}

Runtime* UiSystem::runtimeOrCurrent() const {
    if (runtime_) {
        return runtime_;
    }
    return Runtime::hasCurrent() ? &Runtime::current() : nullptr;
}

// ---------------------------------------------------------------- canvases and drawing

void UiSystem::registerCanvas(Canvas& canvas) {
    if (!canvas.sequenced_) {
        canvas.sequence_ = nextSequence_++;
        canvas.sequenced_ = true;
    }
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UiSystem::unregisterCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void UiSystem::discoverCanvases() {
    if (discovered_) {
        return;
    }
    Runtime* r = runtimeOrCurrent();
    if (!r) {
        return;
    }
    // Canvases enabled before this system existed could not register themselves.
    discovered_ = true;
    std::vector<Canvas*> found;
    for (SceneObject* root : r->rootObjects()) {
        root->getComponentsInChildren<Canvas>(found);
    }
    for (Canvas* c : found) {
        if (c->isActiveAndEnabled()) {
            registerCanvas(*c);
        }
    }
}

const std::vector<Canvas*>& UiSystem::canvases() {
    discoverCanvases();
    roots_.clear();
    for (Canvas* c : canvases_) {
        if (c->isActiveAndEnabled() && isRootCanvas(*c)) {
            roots_.push_back(c);
        }
    }
    std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder() != b->sortOrder() ? a->sortOrder() < b->sortOrder()
                                                : a->sequence() < b->sequence();
    });
    return roots_;
}

const std::vector<UiDrawItem>& UiSystem::buildDrawList() {
    drawList_.clear();
    for (Canvas* canvas : canvases()) {
        const TouchReceiver* receiver = canvas->getComponent<TouchReceiver>();
        const bool receiving = receiver && receiver->isActiveAndEnabled();
        collect(canvas->sceneObject(), UiPlacement{}, CanvasGroup::effectOn(canvas->sceneObject()), *canvas,
                receiving, true);
    }
    return drawList_;
}

void UiSystem::collect(SceneObject& object, const UiPlacement& parent, const CanvasGroup::Effect& inherited,
                       Canvas& canvas, bool receiving, bool root) {
    const UiPlacement placement = RectTransform::placeChild(object, parent);
    // The root's groups (and those above it) are already in `inherited`.
    const CanvasGroup::Effect effect = root ? inherited : CanvasGroup::combine(inherited, object);
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* g = dynamic_cast<Graphic*>(components[i].get());
        if (!g || !g->isActiveAndEnabled()) {
            continue;
        }
        UiDrawItem item;
        item.graphic = g;
        item.image = dynamic_cast<const Image*>(g);
        item.text = dynamic_cast<const Text*>(g);
        item.canvas = &canvas;
        item.placement = placement;
        item.screenRect = placement.bounds();
        item.colour = g->colour() * g->tint();
        item.colour.a *= effect.alpha;
        item.receivesPointer = receiving && g->raycastTarget() && effect.blocksRaycasts;
        item.interactable = effect.interactable;
        drawList_.push_back(item);
    }
    for (Transform* child : object.transform().children()) {
        SceneObject& o = child->sceneObject();
        if (o.activeSelf() && !o.isDestroyed()) {
            collect(o, placement, effect, canvas, receiving, false);
        }
    }
}

const UiDrawItem* UiSystem::hitItem(glm::vec2 screen) const {
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        if (it->receivesPointer && it->graphic->isActiveAndEnabled() && it->placement.contains(screen)) {
            return &*it;
        }
    }
    return nullptr;
}

Graphic* UiSystem::raycast(glm::vec2 screenPoint) {
    buildDrawList();
    const UiDrawItem* hit = hitItem(screenPoint);
    return hit ? hit->graphic : nullptr;
}

bool UiSystem::isPointerOverUi(int pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.id == pointerId) {
            return p.over.alive();
        }
    }
    return false;
}

bool UiSystem::sendClick(SceneObject& object) {
    SceneObject* target = findHandler<IPointerClickHandler>(&object);
    if (!target || !accepts(*target)) {
        return false;
    }
    const UiRect r = RectTransform::placementOf(object).bounds();
    PointerEventData data;
    data.position = data.pressPosition = glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    data.pointerPress = data.pointerEnter = data.raycastObject = target;
    data.eligibleForClick = true;
    return execute<IPointerClickHandler>(target, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

// ---------------------------------------------------------------- pointers

void UiSystem::beginFrame(Runtime& runtime) {
    runtime_ = &runtime;
    const InputState* input = runtime.findSystem<InputState>();
    if (!input) {
        return;
    }
    buildDrawList();
    for (Pointer& p : pointers_) {
        p.seen = false;
    }
    if (input->touchCount() > 0) {
        handleTouches(*input);
    } else if (input->mousePresent()) {
        handleMouse(*input);
    }
    // Fingers that vanished without an end (the input was reset) are let go.
    for (Pointer& p : pointers_) {
        if (p.id >= 0 && !p.seen) {
            releasePointer(p, false);
            hover(p, nullptr);
            if (spareHovered_.size() < spareHovered_.capacity()) {
                p.hovered.clear();
                spareHovered_.push_back(std::move(p.hovered));
            }
        }
    }
    std::erase_if(pointers_, [](const Pointer& p) { return p.id >= 0 && !p.seen; });
}

void UiSystem::handleTouches(const InputState& input) {
    for (const Touch& t : input.touches()) {
        Pointer& p = pointer(t.fingerId);
        p.seen = true;
        if (t.phase == TouchPhase::Began) {
            p.data = PointerEventData{};
            p.data.pointerId = t.fingerId;
            p.data.position = t.position;
            movePointer(p, t.position);
            pressPointer(p);
            continue;
        }
        movePointer(p, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            releasePointer(p, t.phase == TouchPhase::Ended);
            hover(p, nullptr);
            p.seen = false; // removed below
        }
    }
}

void UiSystem::handleMouse(const InputState& input) {
    Pointer& p = pointer(-1);
    p.seen = true;
    movePointer(p, input.mousePosition());
    if (input.mouseButtonDown(MouseButton::Left)) {
        pressPointer(p);
    } else if (input.mouseButtonUp(MouseButton::Left)) {
        releasePointer(p, true);
    }
}

UiSystem::Pointer& UiSystem::pointer(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) {
            return p;
        }
    }
    Pointer p;
    p.id = id;
    p.data.pointerId = id;
    if (!spareHovered_.empty()) {
        p.hovered = std::move(spareHovered_.back());
        spareHovered_.pop_back();
    }
    pointers_.push_back(std::move(p));
    return pointers_.back();
}

void UiSystem::fill(Pointer& p) {
    p.data.raycastObject = p.over.get();
    p.data.pointerEnter = p.enter.get();
    p.data.pointerPress = p.press.get();
    p.data.pointerDrag = p.drag.get();
}

void UiSystem::movePointer(Pointer& p, glm::vec2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    const UiDrawItem* hit = hitItem(position);
    p.over = hit ? &hit->graphic->sceneObject() : nullptr;
    hover(p, p.over.get());
    if (!p.pressed || !p.drag || p.data.delta == glm::vec2(0.0f)) {
        return;
    }
    if (!p.data.dragging) {
        const glm::vec2 d = position - p.data.pressPosition;
        const bool far = d.x * d.x + d.y * d.y >= kDragThreshold * kDragThreshold;
        if (p.data.useDragThreshold && !far) {
            return;
        }
        fill(p);
        p.data.dragging = true;
        execute<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        if (p.press.get() != p.drag.get()) {
            // The drag takes over: the press ends without a click.
            fill(p);
            execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.data.eligibleForClick = false;
            p.press.reset();
        }
    }
    fill(p);
    execute<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void UiSystem::pressPointer(Pointer& p) {
    p.pressed = true;
    p.data.pressPosition = p.data.position;
    p.data.delta = glm::vec2(0.0f);
    p.data.dragging = false;
    p.data.useDragThreshold = true;
    p.data.eligibleForClick = true;
    p.press.reset();
    p.drag.reset();

    SceneObject* hit = p.over.get();
    setSelectedObject(selectableAbove(hit));

    // A refused press is absorbed: nothing above the refusing object gets it either.
    if (SceneObject* down = findHandler<IPointerDownHandler>(hit)) {
        if (accepts(*down)) {
            p.press = down;
            fill(p);
            execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
        }
    } else if (SceneObject* click = findHandler<IPointerClickHandler>(hit); click && accepts(*click)) {
        p.press = click;
    }
    if (SceneObject* drag = findHandler<IDragHandler>(hit); drag && accepts(*drag)) {
        p.drag = drag;
    }
}

void UiSystem::releasePointer(Pointer& p, bool allowClick) {
    if (!p.pressed) {
        return;
    }
    p.pressed = false;
    SceneObject* press = p.press.get();
    fill(p);
    execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    SceneObject* click = findHandler<IPointerClickHandler>(p.over.get());
    if (allowClick && p.data.eligibleForClick && press && p.press.alive() && click == press &&
        accepts(*click)) {
        fill(p);
        execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    }
    if (p.data.dragging) {
        fill(p);
        execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
    }
    p.data.dragging = false;
    p.data.eligibleForClick = false;
    p.press.reset();
    p.drag.reset();
}

void UiSystem::hover(Pointer& p, SceneObject* target) {
    if (target && p.enter.get() == target &&
        std::all_of(p.hovered.begin(), p.hovered.end(),
                    [](const WeakRef<SceneObject>& h) { return h.alive(); })) {
        return;
    }
    chain_.clear();
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) {
        chain_.push_back(&t->sceneObject());
    }
    p.enter = target;
    // Leave what is no longer under the pointer. The list may change while handlers run, so
    // it is walked by index from the back.
    for (size_t i = p.hovered.size(); i-- > 0;) {
        if (i >= p.hovered.size()) {
            continue;
        }
        SceneObject* h = p.hovered[i].get();
        if (h && std::find(chain_.begin(), chain_.end(), h) != chain_.end()) {
            continue;
        }
        p.hovered.erase(p.hovered.begin() + static_cast<std::ptrdiff_t>(i));
        if (h) {
            fill(p);
            execute<IPointerExitHandler>(h, [&](IPointerExitHandler& e) { e.OnPointerExit(p.data); });
        }
    }
    for (SceneObject* o : chain_) {
        const bool known = std::any_of(p.hovered.begin(), p.hovered.end(),
                                       [o](const WeakRef<SceneObject>& h) { return h.get() == o; });
        if (known || o->isDestroyed()) {
            continue;
        }
        p.hovered.emplace_back(o);
        fill(p);
        execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& e) { e.OnPointerEnter(p.data); });
    }
}

} // namespace engine
