/*
 * Keeps the active UI tree flattened into a vector of nodes in depth-first order with a draw list
 * beside it, and sends touch and mouse input to the handlers under each pointer. Change notes
 * either flag a full build or mark single nodes; the next sync then rebuilds everything or walks
 * just what the marks reach. Components remember their node or item index, which may stem from an
 * older build and is therefore checked before use. beginFrame syncs first and then walks the
 * pointers with walking_ set, so the lists stay put while handlers run.
 */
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
    // A null start skips the loop and gives nullptr, so callers can pass a missed hit straight in.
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
    // The target can have been destroyed by a handler that ran earlier in the same pointer step.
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

// The nearest active, enabled Selectable at or above the hit decides alone. If it is not
// interactable the answer is nullptr; the climb does not go on to a Selectable further up.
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

// Compares exactly, without a tolerance. applyMarks and buildNode use the answer to decide whether
// the subtree can keep its placements, so even a tiny difference has to count as a move.
bool samePlacement(const UiPlacement& a, const UiPlacement& b) {
    return a.toScreen == b.toScreen && a.rectMin == b.rectMin && a.rectSize == b.rectSize &&
           a.canvas == b.canvas;
}

bool sameEffect(const CanvasGroup::Effect& a, const CanvasGroup::Effect& b) {
    return a.alpha == b.alpha && a.interactable == b.interactable && a.blocksRaycasts == b.blocksRaycasts;
}

// The search starts at the parent, so that the canvas does not find itself.
bool isRootCanvas(const Canvas& canvas) {
    const Transform* parent = canvas.transform().parent();
    return !parent || !parent->sceneObject().getComponentInParent<Canvas>();
}

} // namespace

// The numbers are starting capacities, and the vectors may grow past them. Only spareHovered_ also
// uses its capacity as a bound, when beginFrame hands hover lists back.
UiSystem::UiSystem() {
    // nodes_ and oldNodes_ trade places at every rebuild: both get the same room.
    nodes_.reserve(128);
    oldNodes_.reserve(128);
    rootNodes_.reserve(8);
    oldRootNodes_.reserve(8);
    childRefs_.reserve(256);
    drawList_.reserve(128);
    itemNodes_.reserve(128);
    marked_.reserve(32);
    fading_.reserve(16);
    receivers_.reserve(64);
    pointers_.reserve(11);
    spareHovered_.reserve(11);
    chain_.reserve(16);
    // Each pointer's hover list comes from these, with room for a chain as deep as chain_'s,
    // so the first hover of a deeper chain allocates nothing mid-race.
    for (size_t i = 0; i < spareHovered_.capacity(); ++i) {
        spareHovered_.emplace_back().reserve(chain_.capacity());
    }
}

// Until beginFrame has set runtime_, the current runtime stands in. With neither there is nullptr,
// and discoverCanvases then tries again at a later sync.
Runtime* UiSystem::runtimeOrCurrent() const {
    if (runtime_) {
        return runtime_;
    }
    return Runtime::hasCurrent() ? &Runtime::current() : nullptr;
}

// A real change raises lookRevision_, so lookCurrent turns false for the Selectables that saw the
// former value, the old and the new selection among them.
void UiSystem::setSelectedObject(SceneObject* object) {
    if (selected_.get() == object) {
        return;
    }
    selected_ = object;
    ++lookRevision_;
}

// ---------------------------------------------------------------- canvases

void UiSystem::registerCanvas(Canvas& canvas) {
    // The number is given once and kept when the canvas is unregistered and comes back, so
    // canvases of equal sort order do not swap places after being switched off and on.
    if (!canvas.sequenced_) {
        canvas.sequence_ = nextSequence_++;
        canvas.sequenced_ = true;
    }
    // discoverCanvases can meet a canvas that is already listed; a second entry would build its
    // tree twice.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
    noteCanvasesChanged();
}

void UiSystem::unregisterCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    noteCanvasesChanged();
}

void UiSystem::discoverCanvases() {
    // The flag is set only once a runtime was found, so the search through its objects is done a
    // single time but never skipped for want of a runtime.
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

// The returned list is the kept one, cleared and refilled by the next build, so a caller should
// not hold its iterators across a change.
const std::vector<Canvas*>& UiSystem::canvases() {
    sync();
    return roots_;
}

const std::vector<UiDrawItem>& UiSystem::buildDrawList() {
    sync();
    return drawList_;
}

// ---------------------------------------------------------------- change notes

void UiSystem::noteStructureChanged() {
    // Nothing is built here, so many notes before a sync cost one build. Raising hitRevision_
    // makes pointers drop their kept hit at once, and the fresh test passes over graphics that are
    // no longer active and enabled.
    structureDirty_ = true;
    ++hitRevision_;
}

void UiSystem::noteCanvasesChanged() {
    noteStructureChanged();
}

// Marks are set also while a new build is due: it keeps placements only of unmarked nodes.
void UiSystem::noteCanvasScaleChanged(const Canvas& canvas) {
    // Only root canvases are looked through; for a nested canvas no node matches and nothing is
    // marked.
    for (std::uint32_t r : rootNodes_) {
        if (nodes_[r].object == &canvas.sceneObject()) {
            mark(r, kMarkLayout);
        }
    }
}

void UiSystem::noteLayoutChanged(const RectTransform& rect) {
    // uiNode_ may be left over from an earlier build. It counts only if it is in range and the
    // node there points back to this very rect.
    if (rect.uiNode_ < nodes_.size() && nodes_[rect.uiNode_].rect == &rect) {
        mark(rect.uiNode_, kMarkLayout);
    }
}

void UiSystem::noteGroupChanged(const CanvasGroup& group) {
    // A build works out each effect anew, so effect marks are not needed while one is due. Layout
    // marks differ: the build reads them to tell what it may reuse.
    if (structureDirty_) {
        return;
    }
    const SceneObject* owner = &group.sceneObject();
    if (group.uiNode_ < nodes_.size() && nodes_[group.uiNode_].object == owner) {
        mark(group.uiNode_, kMarkEffect);
        return;
    }
    // A group above a root canvas also reaches into its tree.
    const bool aboveRoot = std::any_of(chains_.begin(), chains_.end(), [owner](const ChainLink& link) {
        return link.transform == &owner->transform();
    });
    // All roots are marked without asking which of them lie below the group. For the others
    // effectOf gives the same effect as before, and applyMarks stops at the root.
    if (aboveRoot) {
        for (std::uint32_t root : rootNodes_) {
            mark(root, kMarkEffect);
        }
    }
}

void UiSystem::noteGraphicChanged(const Graphic& graphic) {
    // While a build is due the item indexes are about to change and the colours are computed anew
    // anyway. Otherwise the item must still belong to this graphic.
    if (!structureDirty_ && graphic.uiItem_ < drawList_.size() &&
        drawList_[graphic.uiItem_].graphic == &graphic) {
        mark(itemNodes_[graphic.uiItem_], kMarkColour);
    }
}

// A node enters marked_ only when it had no mark yet, so it is listed once however many kinds of
// mark it collects. This relies on applyMarks setting marks back to 0 whenever it visits a node.
void UiSystem::mark(std::uint32_t node, std::uint8_t what) {
    Node& n = nodes_[node];
    if (n.marks == 0) {
        marked_.push_back(node);
    }
    n.marks |= what;
}

// ---------------------------------------------------------------- kept layout for queries

const UiSystem::Node* UiSystem::keptNode(const RectTransform& rect) {
    // A sync during the pointer walk could rebuild the lists that the walk is reading. So nothing
    // is synced then, and a stale tree gives nullptr, which leaves the caller to work out the
    // value itself.
    if (!walking_) {
        sync();
    } else if (!upToDate()) {
        return nullptr;
    }
    if (rect.uiNode_ < nodes_.size() && nodes_[rect.uiNode_].rect == &rect) {
        return &nodes_[rect.uiNode_];
    }
    return nullptr;
}

// The pointer leads into nodes_, so it is good only until the next build or layout change.
const UiPlacement* UiSystem::keptPlacement(const RectTransform& rect) {
    const Node* n = keptNode(rect);
    return n ? &n->placement : nullptr;
}

const UiRect* UiSystem::keptScreenRect(const RectTransform& rect) {
    const Node* n = keptNode(rect);
    return n ? &n->bounds : nullptr;
}

// Being const, this does not sync. A Selectable that the last build did not visit still carries an
// older generation, and its uiNode_ would then index a stranger's node.
bool UiSystem::keptEffect(const Selectable& selectable, CanvasGroup::Effect& out) const {
    if (selectable.uiGeneration_ != generation_ || !upToDate()) {
        return false;
    }
    out = nodes_[selectable.uiNode_].effect;
    return true;
}

// Answers false during the pointer walk, when the tree may not be synced and so cannot vouch for
// the look.
bool UiSystem::lookCurrent(const Selectable& selectable) {
    if (walking_) {
        return false;
    }
    sync();
    return selectable.uiGeneration_ == generation_ && selectable.seenLook_ == lookRevision_;
}

// ---------------------------------------------------------------- keeping the tree current

void UiSystem::syncChanges() {
    discoverCanvases();
    if (!structureDirty_ && chainsChanged()) {
        structureDirty_ = true;
    }
    if (structureDirty_) {
        rebuild();
        return;
    }
    if (screenSize() != screen_) {
        screen_ = screenSize();
        for (std::uint32_t r : rootNodes_) {
            mark(r, kMarkLayout);
        }
    }
    for (std::uint32_t r : rootNodes_) {
        // One comparison at the root is enough to pass over a canvas below which no watched
        // transform changed.
        if (nodes_[r].transform->subtreeRevision() != nodes_[r].subtreeRevision) {
            findChanges(r);
            // findChanges may have marked some nodes before it met a changed child list. Those
            // marks are not lost: the rebuild reads them from the old nodes and does not reuse the
            // placements concerned.
            if (structureDirty_) {
                rebuild();
                return;
            }
        }
    }
    if (!marked_.empty()) {
        layoutMoved_ = false;
        applyMarks();
        // Without taking over the new revisions, the next sync would read the layout's own writes
        // as changes from outside and lay the same nodes out again.
        if (layoutMoved_) {
            // Layout wrote positions of watched transforms; what is seen now is current.
            for (std::uint32_t r : rootNodes_) {
                recordRevisions(r);
            }
        }
    }
    refreshFades();
}

// Walks the parts of a root's tree below which a watched transform changed. A changed
// transform whose children are still the ones built is laid out again with its subtree; any
// other change (children added, removed, reordered) needs a new build. Only transforms whose
// parent's children were just found unchanged are read, so none of them can be gone.
void UiSystem::findChanges(std::uint32_t root) {
    const std::uint32_t end = nodes_[root].end;
    // A node's subtree fills the indexes from itself up to its end, so an unchanged one is passed
    // in a single step: if node 1 has end 4 and did not change, the walk goes from 1 straight to
    // 4.
    for (std::uint32_t k = root; k < end;) {
        Node& n = nodes_[k];
        const Transform& t = *n.transform;
        if (t.subtreeRevision() == n.subtreeRevision) {
            k = n.end;
            continue;
        }
        n.subtreeRevision = t.subtreeRevision();
        // subtreeRevision also changes for something deeper down; revision tells whether this
        // transform itself changed.
        if (t.revision() != n.revision) {
            const auto& children = t.children();
            const std::uint32_t count = n.childEnd - n.childBegin;
            // The stored child pointers are compared but not followed, as a removed child may no
            // longer exist. Inactive children are in the list too, although they have no node.
            if (children.size() != count ||
                !std::equal(children.begin(), children.end(), childRefs_.begin() + n.childBegin)) {
                structureDirty_ = true;
                return;
            }
            mark(k, kMarkLayout);
        }
        ++k;
    }
}

// Takes over subtree revisions only; the node's own revision was already stored by layOut.
void UiSystem::recordRevisions(std::uint32_t root) {
    const std::uint32_t end = nodes_[root].end;
    for (std::uint32_t k = root; k < end;) {
        Node& n = nodes_[k];
        const std::uint32_t now = n.transform->subtreeRevision();
        if (now == n.subtreeRevision) {
            k = n.end;
            continue;
        }
        n.subtreeRevision = now;
        ++k;
    }
}

// Marked nodes in draw order; a layout or effect mark reaches the whole subtree.
void UiSystem::applyMarks() {
    std::sort(marked_.begin(), marked_.end());
    std::uint32_t layoutUntil = 0;
    std::uint32_t effectUntil = 0;
    std::uint32_t walked = 0; // nodes before this one have been seen
    for (std::uint32_t start : marked_) {
        if (start < walked) {
            continue;
        }
        for (std::uint32_t k = start, until = start + 1; k < until; ++k) {
            Node& n = nodes_[k];
            const bool layout = k < layoutUntil || (n.marks & kMarkLayout);
            const bool effect = k < effectUntil || (n.marks & kMarkEffect);
            const bool colour = n.marks & kMarkColour;
            n.marks = 0;
            // What comes out the same as before does not reach the subtree.
            bool moved = false;
            if (layout) {
                const UiPlacement before = n.placement;
                layOut(n);
                moved = !samePlacement(before, n.placement);
                if (moved) {
                    layoutUntil = std::max(layoutUntil, n.end);
                }
            }
            bool regrouped = false;
            if (effect) {
                const CanvasGroup::Effect before = n.effect;
                n.effect = effectOf(n);
                regrouped = !sameEffect(before, n.effect);
                if (regrouped) {
                    effectUntil = std::max(effectUntil, n.end);
                }
                // Only interactable concerns the look of Selectables here; alpha and
                // blocksRaycasts reach the draw items through refreshItems.
                if (n.effect.interactable != before.interactable) {
                    ++lookRevision_;
                }
            }
            if (moved || regrouped || colour) {
                refreshItems(n, moved, regrouped || colour);
            }
            // The walk begins with one node and grows as soon as a change turns out to reach the
            // subtree.
            until = std::max({until, layoutUntil, effectUntil});
            walked = k + 1;
        }
    }
    marked_.clear();
}

// Reads the parent's effect from its node, so the parent must be up to date first; both the build
// and applyMarks go parent first.
CanvasGroup::Effect UiSystem::effectOf(const Node& n) const {
    if (n.parent == kNone) {
        return CanvasGroup::effectOn(*n.object); // with the groups above the canvas
    }
    const CanvasGroup::Effect& inherited = nodes_[n.parent].effect;
    // With no group of its own, a node shares the parent's effect unchanged. Otherwise its groups
    // lie side by side in groups_, from groupBegin to groupEnd.
    if (n.groupBegin == n.groupEnd) {
        return inherited;
    }
    return CanvasGroup::combine(
        inherited, std::span<CanvasGroup* const>(groups_.data() + n.groupBegin, n.groupEnd - n.groupBegin));
}

// Places the node within its parent's placement, which must be current. Placing can write to the
// transform, so the revision is read before and after: the later value is stored, and a difference
// tells syncChanges to record revisions again.
void UiSystem::layOut(Node& n) {
    const std::uint32_t before = n.transform->revision();
    n.placement = n.parent == kNone ? RectTransform::placeChild(*n.object, UiPlacement{})
                                    : RectTransform::placeWith(*n.object, n.rect, nodes_[n.parent].placement);
    n.bounds = n.placement.bounds();
    n.revision = n.transform->revision();
    layoutMoved_ = layoutMoved_ || n.revision != before; // it followed its anchors or took a move over
}

void UiSystem::refreshColour(UiDrawItem& item, const Node& node) {
    const Graphic* g = item.graphic;
    // Colour, tint and group alpha multiply: if colour times tint has alpha 0.8 and the groups
    // give 0.5, the item is drawn with 0.4.
    item.colour = g->colour() * g->tint();
    item.colour.a *= node.effect.alpha;
    // Three things must agree: the root canvas has an active TouchReceiver, the graphic wants
    // raycasts, and no group effect switches them off.
    item.receivesPointer = node.receiving && g->raycastTarget() && node.effect.blocksRaycasts;
    item.interactable = node.effect.interactable;
}

void UiSystem::refreshItems(const Node& n, bool placement, bool colour) {
    for (std::uint32_t i = n.itemBegin; i < n.itemEnd; ++i) {
        UiDrawItem& item = drawList_[i];
        if (placement) {
            item.placement = n.placement;
            item.screenRect = n.bounds;
            // An item that takes no pointers cannot change what is hit, so moving it leaves the
            // pointers' kept hits valid.
            if (item.receivesPointer) {
                ++hitRevision_;
            }
        }
        if (colour) {
            const bool received = item.receivesPointer;
            refreshColour(item, n);
            if (item.receivesPointer != received) {
                ++hitRevision_;
                // The list is filled anew rather than patched, because hitItem relies on its
                // ascending draw order.
                receivers_.clear();
                for (std::uint32_t j = 0; j < drawList_.size(); ++j) {
                    if (drawList_[j].receivesPointer) {
                        receivers_.push_back(j);
                    }
                }
            }
            // An item is listed once, since refreshFades would otherwise refresh it twice and drop
            // it in two steps.
            if (!item.graphic->tintSettled() &&
                std::find(fading_.begin(), fading_.end(), i) == fading_.end()) {
                fading_.push_back(i);
            }
        }
    }
}

// Cross-fading tints follow the clock; a settled one keeps its colour.
void UiSystem::refreshFades() {
    if (fading_.empty()) {
        return;
    }
    const double now = keptRuntime_->time().unscaledTime;
    // At an unchanged clock the tints are unchanged too, so further syncs within the same frame
    // stop here.
    if (now == fadeTime_) {
        return;
    }
    fadeTime_ = now;
    for (size_t i = 0; i < fading_.size();) {
        UiDrawItem& item = drawList_[fading_[i]];
        // The colour is refreshed before asking whether the tint has settled, so an item leaves
        // the list with its final colour.
        refreshColour(item, nodes_[itemNodes_[fading_[i]]]);
        if (item.graphic->tintSettled()) {
            // The last entry fills the gap and i stays, so that the moved entry gets its turn as
            // well. The order within fading_ does not matter.
            fading_[i] = fading_.back();
            fading_.pop_back();
        } else {
            ++i;
        }
    }
}

void UiSystem::rebuild() {
    // Cleared before building, so a structure note that arrives during the build asks for another
    // one instead of being wiped out at the end.
    structureDirty_ = false;
    ++generation_;
    ++lookRevision_;
    ++hitRevision_;
    // The previous build, marks included, tells which placements can be kept.
    std::swap(nodes_, oldNodes_);
    std::swap(rootNodes_, oldRootNodes_);
    // These are indexes into the previous nodes. The marks themselves live on in oldNodes_, where
    // buildNode reads them.
    marked_.clear();
    fading_.clear();
    fadeTime_ = -1.0;
    nodes_.clear();
    rootNodes_.clear();
    groups_.clear();
    childRefs_.clear();
    chains_.clear();
    drawList_.clear();
    itemNodes_.clear();
    receivers_.clear();

    roots_.clear();
    for (Canvas* c : canvases_) {
        // Whether a canvas is a root one depends on its chain of parents.
        for (Transform* t = &c->transform(); t; t = t->parent()) {
            t->watch();
            chains_.push_back({t, t->parent()});
        }
        if (c->isActiveAndEnabled() && isRootCanvas(*c)) {
            roots_.push_back(c);
        }
    }
    // Lower sort orders come first and are thus drawn first; equal ones go by sequence. Canvases
    // with order and sequence (0,2), (1,1) and (0,3) end up as (0,2), (0,3), (1,1).
    std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder() != b->sortOrder() ? a->sortOrder() < b->sortOrder()
                                                : a->sequence() < b->sequence();
    });
    for (Canvas* canvas : roots_) {
        // Only a receiver on the root canvas object counts, and it counts for the whole tree
        // below, nested canvases included.
        const TouchReceiver* receiver = canvas->getComponent<TouchReceiver>();
        const bool receiving = receiver && receiver->isActiveAndEnabled();
        rootNodes_.push_back(static_cast<std::uint32_t>(nodes_.size()));
        buildNode(canvas->sceneObject(), kNone, kNone, *canvas, receiving);
    }
    // Layout moved watched transforms while building: what is seen now is current.
    for (Node& n : nodes_) {
        n.subtreeRevision = n.transform->subtreeRevision();
    }
    // Filled in rising order, so receivers_ follows the draw order.
    for (std::uint32_t i = 0; i < drawList_.size(); ++i) {
        if (drawList_[i].receivesPointer) {
            receivers_.push_back(i);
        }
        if (!drawList_[i].graphic->tintSettled()) {
            fading_.push_back(i);
        }
    }
    // The next rebuild builds into what is oldNodes_ now: give it the room this build needed, so
    // that a build as large as one before never grows a vector (the previous build is no longer
    // read, so its storage may move).
    if (oldNodes_.capacity() < nodes_.capacity()) {
        oldNodes_.reserve(nodes_.capacity());
    }
    if (oldRootNodes_.capacity() < rootNodes_.capacity()) {
        oldRootNodes_.reserve(rootNodes_.capacity());
    }
    keptRuntime_ = rootNodes_.empty() ? nullptr : &nodes_[rootNodes_.front()].object->runtime();
    screen_ = screenSize();
    // The colours were just computed at this time, so refreshFades has nothing to do until the
    // clock moves on.
    if (!fading_.empty()) {
        fadeTime_ = keptRuntime_->time().unscaledTime;
    }
}

// Appends the object's node and draw items and then calls itself for the children, which puts
// nodes_ and drawList_ in draw order and makes each subtree one unbroken range. `reusable` is the
// parent's index in the previous build if its placement still holds, otherwise kNone; `kept`
// passes the same fact on to the children.
void UiSystem::buildNode(SceneObject& object, std::uint32_t parent, std::uint32_t reusable, Canvas& canvas,
                         bool receiving) {
    const auto k = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    std::uint32_t kept = kNone; // this object's node in the previous build, if its placement holds
    {
        Node& n = nodes_.back();
        n.object = &object;
        n.transform = &object.transform();
        n.transform->watch();
        n.parent = parent;
        n.receiving = receiving;
        // Components are looked at in one pass: the first RectTransform is the layout.
        n.itemBegin = static_cast<std::uint32_t>(drawList_.size());
        // Groups are added to the shared groups_, of which this node remembers its stretch, while
        // the scratch lists are emptied because only this object's entries matter.
        n.groupBegin = static_cast<std::uint32_t>(groups_.size());
        graphicScratch_.clear();
        selectableScratch_.clear();
        object.getComponents<Graphic>(graphicScratch_);
        object.getComponents<Selectable>(selectableScratch_);
        object.getComponents<CanvasGroup>(groups_);
        n.groupEnd = static_cast<std::uint32_t>(groups_.size());
        for (std::uint32_t i = n.groupBegin; i < n.groupEnd; ++i) {
            groups_[i]->uiNode_ = k;
        }
        for (Selectable* s : selectableScratch_) {
            s->uiGeneration_ = generation_;
            s->uiNode_ = k;
        }
        n.rect = object.getComponent<RectTransform>();

        if (parent == kNone) {
            // A root is always placed anew. If the result equals the previous one, its old index
            // is kept so that its children may reuse theirs.
            n.placement = RectTransform::placeChild(object, UiPlacement{});
            for (std::uint32_t r : oldRootNodes_) {
                const Node& old = oldNodes_[r];
                if (old.object == &object && samePlacement(old.placement, n.placement)) {
                    kept = r;
                }
            }
        } else {
            // Without a RectTransform there is no way back to the old node, so nothing is kept and
            // the subtree below is placed anew as well.
            const RectTransform* rt = n.rect;
            // uiNode_ still holds the index from the previous build here. It is overwritten only
            // after this choice, and that order has to stay.
            if (reusable != kNone && rt && rt->uiNode_ < oldNodes_.size()) {
                const Node& old = oldNodes_[rt->uiNode_];
                // Same layout, same parent placement, no move or layout change since: the same
                // placement (laying out again would change nothing either).
                if (old.rect == rt && old.parent == reusable && !(old.marks & kMarkLayout) &&
                    old.revision == n.transform->revision()) {
                    kept = rt->uiNode_;
                    n.placement = old.placement;
                    n.bounds = old.bounds;
                }
            }
            if (kept == kNone) {
                n.placement = RectTransform::placeWith(object, rt, nodes_[parent].placement);
            }
        }
        if (n.rect) {
            n.rect->uiNode_ = k;
        }
        if (kept == kNone || parent == kNone) {
            n.bounds = n.placement.bounds();
        }
        // Read after placing, since placing may itself have changed the transform.
        n.revision = n.transform->revision();
        n.effect = effectOf(n);
        for (Graphic* g : graphicScratch_) {
            if (!g->isActiveAndEnabled()) {
                continue;
            }
            // The index the item is about to get. A graphic skipped above keeps its former number,
            // which is why noteGraphicChanged compares the graphic too.
            g->uiItem_ = static_cast<std::uint32_t>(drawList_.size());
            UiDrawItem item;
            item.graphic = g;
            item.image = g->asImage();
            item.text = g->asText();
            item.canvas = &canvas;
            item.placement = n.placement;
            item.screenRect = n.bounds;
            // Needs the node's effect and receiving flag, both set above.
            refreshColour(item, n);
            drawList_.push_back(item);
            itemNodes_.push_back(k);
        }
        n.itemEnd = static_cast<std::uint32_t>(drawList_.size());
        n.childBegin = static_cast<std::uint32_t>(childRefs_.size());
        const auto& children = n.transform->children();
        // Inactive children are stored too, because findChanges compares this list with the
        // transform's full child list.
        childRefs_.insert(childRefs_.end(), children.begin(), children.end());
        n.childEnd = static_cast<std::uint32_t>(childRefs_.size());
    }
    // The node is re-read by index from here: building the children moves the list.
    for (std::uint32_t i = nodes_[k].childBegin; i < nodes_[k].childEnd; ++i) {
        SceneObject& o = childRefs_[i]->sceneObject();
        // Looking at the child's own flag is enough: the walk begins at an active canvas and
        // enters only active children.
        if (o.activeSelf() && !o.isDestroyed()) {
            buildNode(o, k, kept, canvas, receiving);
        }
    }
    nodes_[k].end = static_cast<std::uint32_t>(nodes_.size());
}

const UiDrawItem* UiSystem::hitItem(glm::vec2 screen) const {
    // Goes from the last drawn item to the first, so the topmost one wins. The active test is
    // repeated because a handler may have switched a graphic off since the build.
    for (auto it = receivers_.rbegin(); it != receivers_.rend(); ++it) {
        const UiDrawItem& item = drawList_[*it];
        if (item.graphic->isActiveAndEnabled() && item.placement.contains(screen)) {
            return &item;
        }
    }
    return nullptr;
}

// The same, kept per pointer while neither the point nor anything it could hit changed.
const UiDrawItem* UiSystem::hitItem(Pointer& p, glm::vec2 screen) const {
    if (p.hitRevision != hitRevision_ || p.hitPosition != screen) {
        const UiDrawItem* hit = hitItem(screen);
        // An index is kept rather than a pointer. Each build raises hitRevision_, so an index from
        // an older draw list is found out and replaced.
        p.hitIndex = hit ? static_cast<std::uint32_t>(hit - drawList_.data()) : kNone;
        p.hitPosition = screen;
        p.hitRevision = hitRevision_;
    }
    return p.hitIndex == kNone ? nullptr : &drawList_[p.hitIndex];
}

Graphic* UiSystem::raycast(glm::vec2 screenPoint) {
    buildDrawList();
    const UiDrawItem* hit = hitItem(screenPoint);
    return hit ? hit->graphic : nullptr;
}

// Answers from the pointer's last move without a new hit test; an id that is not tracked gives
// false.
bool UiSystem::isPointerOverUi(int pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.id == pointerId) {
            return p.over.alive();
        }
    }
    return false;
}

// Clicks without a press or release, and with the same refusal rules as a real click. The handler
// may sit on a parent, but the reported point is the centre of the given object: x 100 and width
// 40 give 120.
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
    // The lists must be current before walking_ is set, as queries no longer sync from then on.
    buildDrawList();
    // Handlers run during the walk; what they change reaches the pointers from the next frame.
    walking_ = true;
    for (Pointer& p : pointers_) {
        p.seen = false;
    }
    // While there are touches the mouse is not read at all.
    if (input->touchCount() > 0) {
        handleTouches(*input);
    } else if (input->mousePresent()) {
        handleMouse(*input);
    }
    // Fingers that vanished without an end (the input was reset) are let go.
    for (Pointer& p : pointers_) {
        // Only fingers have ids from 0 up; the mouse is -1 and stays in the list. Fingers that
        // ended normally come by here too, but are no longer pressed, so their release does
        // nothing.
        if (p.id >= 0 && !p.seen) {
            releasePointer(p, false);
            hover(p, nullptr);
            // The list goes back with its storage for a later finger. Stopping at the capacity
            // keeps spareHovered_ from growing.
            if (spareHovered_.size() < spareHovered_.capacity()) {
                p.hovered.clear();
                spareHovered_.push_back(std::move(p.hovered));
            }
        }
    }
    std::erase_if(pointers_, [](const Pointer& p) { return p.id >= 0 && !p.seen; });
    walking_ = false;
}

void UiSystem::handleTouches(const InputState& input) {
    for (const Touch& t : input.touches()) {
        // Fetched anew for each touch, because adding a pointer may move the others in memory.
        Pointer& p = pointer(t.fingerId);
        p.seen = true;
        if (t.phase == TouchPhase::Began) {
            p.data = PointerEventData{};
            p.data.pointerId = t.fingerId;
            // Set before movePointer so that the first delta is zero instead of a jump from the
            // origin.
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

// The event data holds plain pointers, so they are taken from the weak references again ahead of
// handler calls: the handler before may have destroyed one of the objects.
void UiSystem::fill(Pointer& p) {
    p.data.raycastObject = p.over.get();
    p.data.pointerEnter = p.enter.get();
    p.data.pointerPress = p.press.get();
    p.data.pointerDrag = p.drag.get();
}

void UiSystem::movePointer(Pointer& p, glm::vec2 position) {
    // Must come before the position is overwritten, as it is the step from the last one.
    p.data.delta = position - p.data.position;
    p.data.position = position;
    const UiDrawItem* hit = hitItem(p, position);
    SceneObject* over = hit ? &hit->graphic->sceneObject() : nullptr;
    if (p.over.get() != over) {
        p.over = over;
    }
    hover(p, p.over.get());
    if (!p.pressed || !p.drag || p.data.delta == glm::vec2(0.0f)) {
        return;
    }
    if (!p.data.dragging) {
        const glm::vec2 d = position - p.data.pressPosition;
        // Compares squares to save the root: an offset of (3, 4) gives 25, which passes a
        // threshold of up to 5. When useDragThreshold is off, the first movement starts the drag.
        const bool far = d.x * d.x + d.y * d.y >= kDragThreshold * kDragThreshold;
        if (p.data.useDragThreshold && !far) {
            return;
        }
        fill(p);
        p.data.dragging = true;
        execute<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
        // If press and drag are the same object, the press stays and its OnPointerUp comes with
        // the release.
        if (p.press.get() != p.drag.get()) {
            // The drag takes over: the press ends without a click.
            fill(p);
            execute<IPointerUpHandler>(p.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.data.eligibleForClick = false;
            p.press.reset();
        }
    }
    // The move that begins a drag also delivers its first OnDrag, with the pointers refreshed
    // after the handlers above.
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
    // A press over nothing selectable passes nullptr and so clears the selection.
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
    // The drag target is sought on its own and may differ from the press target, such as a button
    // inside a draggable panel.
    if (SceneObject* drag = findHandler<IDragHandler>(hit); drag && accepts(*drag)) {
        p.drag = drag;
    }
}

// Ends a press in a fixed order: up, then a possible click, then the end of a drag. A pointer that
// is not pressed returns at once, so a second release sends nothing.
void UiSystem::releasePointer(Pointer& p, bool allowClick) {
    if (!p.pressed) {
        return;
    }
    p.pressed = false;
    SceneObject* press = p.press.get();
    fill(p);
    execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // Sought from what is under the pointer now, so letting go over another object gives no click.
    SceneObject* click = findHandler<IPointerClickHandler>(p.over.get());
    // `press` was read before OnPointerUp ran, so the weak reference is asked again whether the
    // object survived that call.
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
    // Nothing to do when the target is the same and the whole list is alive. A null target never
    // takes this way out, so passing nullptr makes the pointer leave everything.
    if (target && p.enter.get() == target &&
        std::all_of(p.hovered.begin(), p.hovered.end(),
                    [](const WeakRef<SceneObject>& h) { return h.alive(); })) {
        return;
    }
    // Hovering covers the target and all its parents. With A and B hovered and a new chain of C
    // and B, A gets an exit, B hears nothing and C gets an enter.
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
        // Removed before the handler is called, so the list no longer holds the object while its
        // exit runs. An object already gone is dropped without a call.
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
        // Listed before its enter call, so that a later change of target also sends it the
        // matching exit.
        p.hovered.emplace_back(o);
        fill(p);
        execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& e) { e.OnPointerEnter(p.data); });
    }
}

} // namespace engine
