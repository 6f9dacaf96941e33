#pragma once

#include "Engine/Core/System.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/PointerEvents.h"
#include "Engine/UI/RectTransform.h"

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
class Text;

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
    void setSelectedObject(SceneObject* object) { selected_ = object; }

    // Root canvases in draw order.
    const std::vector<Canvas*>& canvases();
    // Every graphic to draw, in draw order (rebuilt on each call; the list stays valid until
    // the next call).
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

private:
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
    };

    Runtime* runtimeOrCurrent() const;
    void discoverCanvases();
    void collect(SceneObject& object, const UiPlacement& parent, const CanvasGroup::Effect& inherited,
                 Canvas& canvas, bool receiving, bool root);
    const UiDrawItem* hitItem(glm::vec2 screen) const;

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
    std::vector<UiDrawItem> drawList_;
    std::vector<Pointer> pointers_;
    // Emptied hover lists of lifted fingers, handed to the next fingers so a touch does not
    // allocate.
    std::vector<std::vector<WeakRef<SceneObject>>> spareHovered_;
    std::vector<SceneObject*> chain_;
    WeakRef<SceneObject> selected_;
};

} // namespace engine
