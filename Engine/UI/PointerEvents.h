#pragma once

#include "Engine/Platform/Keys.h"

#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

// What a pointer handler learns about the pointer. Positions are in framebuffer pixels,
// origin top-left, y down. The object pointers are valid during the handler call only.
struct PointerEventData {
    int pointerId = -1; // -1: the mouse; otherwise the touch's finger id
    MouseButton button = MouseButton::Left;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f}; // since the pointer's previous event
    glm::vec2 pressPosition{0.0f};
    SceneObject* pointerEnter = nullptr;  // topmost object under the pointer
    SceneObject* pointerPress = nullptr;  // object that took the press
    SceneObject* pointerDrag = nullptr;   // object that takes the drag
    SceneObject* raycastObject = nullptr; // object hit by the pointer's current position
    bool dragging = false;
    bool eligibleForClick = false;
    // A pointer-down handler may clear this so that dragging starts with the first move
    // instead of after kDragThreshold pixels (sliders do).
    bool useDragThreshold = true;
};

// Components implement these to receive pointer events from the UiSystem. An event goes to
// the nearest object, from the one hit upwards through its parents, that has an active and
// enabled component implementing the handler; every such component on that object gets it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

} // namespace engine
