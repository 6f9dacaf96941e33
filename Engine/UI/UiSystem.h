#pragma once

#include "Engine/Core/Runtime.h"
#include "Engine/Core/System.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/PointerEvents.h"
#include "Engine/UI/RectTransform.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Image;
class InputState;
class Runtime;
class SceneObject;
class Selectable;
class Text;
class Transform;

// One graphic to draw, with everything the drawing side needs worked out.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    const Image* image = nullptr; // set when the graphic is an image
    const Text* text = nullptr;   // set when the graphic is a text
    Canvas* canvas = nullptr;     // the root canvas it is drawn on
    UiPlacement placement;        // corners(), scale() (text sizes), screenToLocal()
    UiRect screenRect;            // axis-aligned bounds on screen
    glm::vec4 colour{1.0f};       // colour × tint, alpha × enclosing canvas groups
    bool receivesPointer = false; // a raycast target on a receiving canvas, not let through by a group
    bool interactable = true;     // the enclosing canvas groups allow interaction
};

// The UI's event system: it keeps the selected object and routes pointers from the
// InputState to UI elements, once per frame in beginFrame (after the input is applied).
//
// Draw order: canvases by ascending sort order, within a canvas the hierarchy depth first in
// child order (later siblings on top). A pointer hits the topmost raycast-target graphic under
// it on a canvas with an enabled TouchReceiver, skipping inactive objects, disabled
// components and subtrees whose canvas group does not block raycasts. The hit goes to the
// handlers of the hit object or its nearest parent with handlers (see PointerEvents.h):
//   - down: the selection becomes the nearest Selectable above the hit (if interactable, else
//     nothing), then IPointerDownHandler; the object that took it (or, without one, the
//     click handler) is the pointer's press;
//   - up: IPointerUpHandler on the press, wherever the pointer is; then IPointerClickHandler
//     when the press is also the click handler under the pointer; then IEndDragHandler;
//   - moving while pressed past kDragThreshold pixels: IBeginDragHandler, then IDragHandler
//     per move (a drag that starts on another object than the press ends the press without
//     a click);
//   - enter/exit: every object from the hit up through its parents is entered; objects left
//     are exited.
// Presses and clicks are refused for objects in a non-interactable canvas group and for
// objects whose Selectable is not interactable; they still block what lies below.
//
// Touches are used while there are any (each finger is its own pointer, id = finger id; it
// exits everything when it ends); otherwise the mouse (id -1, left button), once one has
// been seen. Handlers run during the walk; UI changes they make take effect for pointers
// from the next frame.
class UiSystem : public System {
public:
    static constexpr float kDragThreshold = 10.0f; // pixels

    UiSystem();

    int order() const override { return -900; }
    void beginFrame(Runtime& runtime) override;

    SceneObject* selectedObject() const { return selected_.get(); }
    void setSelectedObject(SceneObject* object);

    // Root canvases in draw order.
    const std::vector<Canvas*>& canvases();
    // Every graphic to draw, in draw order, brought up to date on each call (the list stays
    // valid until the next call, or until the UI changes).
    const std::vector<UiDrawItem>& buildDrawList();
    // The topmost graphic under the point that takes pointers, or nullptr.
    Graphic* raycast(glm::vec2 screenPoint);
    // A pointer (mouse -1, or a finger id) is over an element that takes pointers.
    bool isPointerOverUi(int pointerId = -1) const;
    // Runs the click handlers of `object` (or its nearest parent with one) as a click there
    // would, with the same interactable checks. False when no handler took it.
    bool sendClick(SceneObject& object);

    // Canvases enter and leave as they are enabled and disabled.
    void registerCanvas(Canvas& canvas);
    void unregisterCanvas(Canvas& canvas);

    // ------------------------------------------------------------ for the UI components
    // The draw list and the layout of every active object on a root canvas are kept between
    // frames and brought up to date by every query (draw list, raycast, a RectTransform's
    // rect, a control's frame check), redoing only what a change reached: a moved transform
    // or a changed RectTransform lays out its subtree again, a canvas group recomputes the
    // effect on its subtree, a graphic its own colour; a screen or canvas-scale change lays
    // out the canvas. Anything that changes which objects or graphics are there (activation,
    // components enabled, added or destroyed, children added, removed or reordered) builds
    // the tree anew, keeping the placements nothing reached. The components report their own
    // changes here; changes of transforms are read from Transform::revision() and
    // subtreeRevision() of the objects in the tree, which it watches.

    // A UI component came, went, was enabled or disabled: the kept tree is built anew.
    void noteStructureChanged();
    // Sort order or presence of a canvas.
    void noteCanvasesChanged();
    // Scaling settings of a canvas.
    void noteCanvasScaleChanged(const Canvas& canvas);
    void noteLayoutChanged(const RectTransform& rect);
    void noteGroupChanged(const CanvasGroup& group);
    // Colour, tint or raycastTarget of a graphic.
    void noteGraphicChanged(const Graphic& graphic);
    // Something a Selectable's look depends on changed (a tint, an override sprite).
    void noteLookChanged() { ++lookRevision_; }

    // The kept placement of the object of `rect` when it is on a root canvas and up to date;
    // nullptr otherwise (the caller works it out itself).
    const UiPlacement* keptPlacement(const RectTransform& rect);
    const UiRect* keptScreenRect(const RectTransform& rect);
    // The kept canvas-group effect on the Selectable's object, when it is up to date.
    bool keptEffect(const Selectable& selectable, CanvasGroup::Effect& out) const;
    // Nothing the Selectable's transition reads changed since it last refreshed it.
    bool lookCurrent(const Selectable& selectable);
    std::uint64_t lookRevision() const { return lookRevision_; }
    // Times the kept tree was built (for tests and benchmarks: changes that need no new build
    // leave it alone).
    std::uint64_t buildCount() const { return generation_; }

private:
    static constexpr std::uint32_t kNone = ~0u;
    enum Mark : std::uint8_t { kMarkLayout = 1, kMarkEffect = 2, kMarkColour = 4 };

    // One active object of a root canvas's tree, in draw order (a subtree is [index, end)).
    struct Node {
        SceneObject* object = nullptr;
        Transform* transform = nullptr;
        const RectTransform* rect = nullptr; // its layout (the first RectTransform), if any
        std::uint32_t parent = kNone;        // kNone: a root canvas
        std::uint32_t end = 0;
        std::uint32_t childBegin = 0, childEnd = 0; // the transform's children when built
        std::uint32_t itemBegin = 0, itemEnd = 0;
        std::uint32_t groupBegin = 0, groupEnd = 0; // its canvas groups in groups_
        std::uint32_t revision = 0;                 // Transform::revision() after its layout
        std::uint32_t subtreeRevision = 0;          // Transform::subtreeRevision() when last checked
        bool receiving = false;                     // the canvas takes pointers
        std::uint8_t marks = 0;
        UiPlacement placement;
        UiRect bounds;
        CanvasGroup::Effect effect;
    };
    // A registered canvas's transform and the parent it had, and so on up: a canvas's being
    // a root canvas depends on the chain.
    struct ChainLink {
        const Transform* transform = nullptr;
        const Transform* parent = nullptr;
    };

    struct Pointer {
        int id = -1;
        bool pressed = false;
        bool seen = false;
        PointerEventData data;
        WeakRef<SceneObject> over;
        WeakRef<SceneObject> enter;
        WeakRef<SceneObject> press;
        WeakRef<SceneObject> drag;
        std::vector<WeakRef<SceneObject>> hovered;
        // The last hit test: at this position, against this state of the draw list.
        glm::vec2 hitPosition{0.0f};
        std::uint64_t hitRevision = 0;
        std::uint32_t hitIndex = kNone;
    };

    Runtime* runtimeOrCurrent() const;
    void discoverCanvases();

    // Brings the kept tree up to date; when nothing changed that is a handful of compares.
    void sync() {
        if (!discovered_ || !upToDate() ||
            (!fading_.empty() && keptRuntime_->time().unscaledTime != fadeTime_)) {
            syncChanges();
        }
    }
    // Nothing the kept layout and effects depend on changed since they were brought up to date
    // (fading tints aside).
    bool upToDate() const {
        if (structureDirty_ || !marked_.empty() || chainsChanged()) {
            return false;
        }
        for (std::uint32_t r : rootNodes_) {
            if (nodes_[r].transform->subtreeRevision() != nodes_[r].subtreeRevision) {
                return false;
            }
        }
        return !keptRuntime_ || screenSize() == screen_;
    }
    bool chainsChanged() const {
        for (const ChainLink& link : chains_) {
            if (link.transform->parent() != link.parent) {
                return true;
            }
        }
        return false;
    }
    glm::ivec2 screenSize() const {
        return keptRuntime_ ? glm::ivec2(keptRuntime_->screenWidth(), keptRuntime_->screenHeight())
                            : glm::ivec2(0);
    }
    void syncChanges();
    void rebuild();
    // `reusable`: the node of the parent's object in the previous build, when the parent's
    // placement came out the same (so a child whose own layout did not change can keep its).
    void buildNode(SceneObject& object, std::uint32_t parent, std::uint32_t reusable, Canvas& canvas,
                   bool receiving);
    CanvasGroup::Effect effectOf(const Node& node) const;
    void findChanges(std::uint32_t root);
    void recordRevisions(std::uint32_t root);
    void mark(std::uint32_t node, std::uint8_t what);
    void applyMarks();
    void layOut(Node& node);
    void refreshItems(const Node& node, bool placement, bool colour);
    void refreshColour(UiDrawItem& item, const Node& node);
    void refreshFades();
    const Node* keptNode(const RectTransform& rect);

    const UiDrawItem* hitItem(glm::vec2 screen) const;
    const UiDrawItem* hitItem(Pointer& p, glm::vec2 screen) const;

    Pointer& pointer(int id);
    void movePointer(Pointer& p, glm::vec2 position);
    void pressPointer(Pointer& p);
    void releasePointer(Pointer& p, bool allowClick);
    void hover(Pointer& p, SceneObject* target);
    void fill(Pointer& p);
    void handleTouches(const InputState& input);
    void handleMouse(const InputState& input);

    Runtime* runtime_ = nullptr;
    bool discovered_ = false;
    std::uint64_t nextSequence_ = 1;
    std::vector<Canvas*> canvases_; // registered, enabled
    std::vector<Canvas*> roots_;    // root canvases in draw order

    // The kept tree. Everything in it is valid while structureDirty_ is false: every change
    // that could leave a pointer dangling (a component or object destroyed) sets it, or moves
    // the subtree revision of a parent that is checked before the gone object would be.
    bool structureDirty_ = true;
    std::uint64_t generation_ = 0; // builds so far
    std::vector<Node> nodes_;
    std::vector<Node> oldNodes_; // the previous build (read only for placements to keep)
    std::vector<std::uint32_t> oldRootNodes_;
    std::vector<CanvasGroup*> groups_;
    std::vector<std::uint32_t> rootNodes_; // the node of each root canvas
    std::vector<const Transform*> childRefs_;
    std::vector<ChainLink> chains_;
    std::vector<UiDrawItem> drawList_;
    std::vector<std::uint32_t> itemNodes_; // the node of each draw item
    std::vector<std::uint32_t> marked_;    // nodes with marks
    std::vector<std::uint32_t> fading_;    // items whose tint is cross-fading
    std::vector<std::uint32_t> receivers_; // items that take pointers, in draw order
    Runtime* keptRuntime_ = nullptr;       // the runtime of the root canvases (null: none)
    glm::ivec2 screen_{0};
    double fadeTime_ = -1.0;
    std::uint64_t lookRevision_ = 1;
    // Moves whenever a hit test could come out differently: a new build, a component enabled
    // or disabled (hit tests check that), a pointer-taking item moved or one more or fewer.
    std::uint64_t hitRevision_ = 1;
    bool layoutMoved_ = false; // a layout just wrote a transform's position
    bool walking_ = false;     // routing pointers: handlers' changes wait for the next frame

    std::vector<Pointer> pointers_;
    // Emptied hover lists of lifted fingers, handed to the next fingers so a touch does not
    // allocate.
    std::vector<std::vector<WeakRef<SceneObject>>> spareHovered_;
    std::vector<SceneObject*> chain_;
    // Scratch lists for building.
    std::vector<Graphic*> graphicScratch_;
    std::vector<Selectable*> selectableScratch_;
    WeakRef<SceneObject> selected_;
};

} // namespace engine
