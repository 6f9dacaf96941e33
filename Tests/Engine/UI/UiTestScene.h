#pragma once

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/TouchReceiver.h"
#include "Engine/UI/UiSystem.h"

#include <string>

namespace engine::test {

// A runtime with input, the UI system and one receiving canvas at scale 1 (1280 x 720).
struct UiTestScene {
    Runtime runtime;
    InputState& input = runtime.system<InputState>();
    UiSystem& ui = runtime.system<UiSystem>();
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    UiTestScene() {
        runtime.setScreenSize(1280, 720);
        canvasObject = addCanvas("Canvas", 0);
        canvas = canvasObject->getComponent<Canvas>();
    }

    SceneObject* addCanvas(const std::string& name, int sortOrder) {
        SceneObject* o = runtime.createObject(name);
        Canvas* c = o->addComponent<Canvas>();
        c->setSortOrder(sortOrder);
        o->addComponent<TouchReceiver>();
        return o;
    }

    // A RectTransform with top-left anchors and pivot at `rect` (canvas units).
    static RectTransform* place(SceneObject* o, const UiRect& rect) {
        auto* rt = o->getComponent<RectTransform>();
        if (!rt) {
            rt = o->addComponent<RectTransform>();
        }
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0, 0});
        rt->setSizeDelta({rect.width, rect.height});
        rt->setAnchoredPosition({rect.x, rect.y});
        return rt;
    }

    SceneObject* addImage(const std::string& name, const UiRect& rect, SceneObject* parent = nullptr) {
        SceneObject* o = runtime.createObject(name, &(parent ? parent : canvasObject)->transform());
        place(o, rect);
        o->addComponent<Image>();
        return o;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime.frame(1.0f / 60.0f);
        }
    }

    // A finger down in one frame and up in the next.
    void tap(glm::vec2 p, int finger = 0) {
        input.feedTouch(finger, p, TouchPhase::Began);
        input.feedTouch(finger, p, TouchPhase::Ended);
        step(2);
    }

    // The mouse's left button pressed and released at `p`.
    void click(glm::vec2 p) {
        input.feedPointer(p, true);
        input.feedPointer(p, false);
        step(2);
    }
};

} // namespace engine::test
