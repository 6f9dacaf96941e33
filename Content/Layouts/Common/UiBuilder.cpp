/*
 * Builds the shared widgets of the game's screens out of scene objects and components. node and
 * stretch create the objects and place their rectangles, image and text put graphics on them, and
 * button, modal, bar and toggle combine these calls into finished controls. Images ignore pointers
 * unless the caller asks otherwise, and texts ignore them outright, so a touch on a glyph or label
 * goes to the control behind it. The returned pointers let the layout code wire up the result.
 */
#include "Content/Layouts/Common/UiBuilder.h"

#include "Content/Layouts/Common/HudSprites.h"
#include "Engine/Core/Runtime.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Slider.h"
#include "Engine/UI/Toggle.h"
#include "Engine/UI/ToggleGroup.h"
#include "Source/Audio/AudioObject.h"
#include "Source/UI/LocalizedText.h"

namespace velkora::ui {

using engine::SceneObject;
using engine::TextAnchor;
using engine::Transform;

void playClick() {
    if (AudioObject* sounds = AudioObject::instance.get()) {
        sounds->playClickSound();
    }
}

void show(SceneObject* o, bool on) {
    engine::setShown(o, on);
}

SceneObject* UiBuilder::node(const char* name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
                             vec2 pivot) {
    SceneObject* o = r_.createObject(name, parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    // With both anchors on one point, the size delta is the full width and height rather than a
    // margin against the parent. The pivot picks which point of the widget lands on anchor plus
    // pos.
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return o;
}

SceneObject* UiBuilder::stretch(const char* name, Transform* parent, float inset) {
    SceneObject* o = r_.createObject(name, parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->setOffsetMin({inset, inset});
    // Offsets count from the parent's own corners, so the far corner needs the minus sign: an
    // inset of 6 in a 260 x 52 button leaves 248 x 40.
    rt->setOffsetMax({-inset, -inset});
    return o;
}

engine::Image* UiBuilder::image(SceneObject* o, const char* sprite, vec4 colour, bool catchesPointers) {
    auto* img = o->addComponent<engine::Image>();
    if (sprite) {
        img->setSprite(sprites_.get(sprite));
        // A sprite with a border is drawn sliced, so its corners keep their shape at other sizes;
        // one without a border keeps the image's default type.
        if (const engine::Sprite* s = img->sprite(); s && s->border != vec4(0.0f)) {
            img->setType(engine::ImageType::Sliced);
        }
    }
    img->setColour(colour);
    img->setRaycastTarget(catchesPointers);
    return img;
}

engine::Text* UiBuilder::text(SceneObject* o, int size, TextAnchor align, vec4 colour,
                              std::string_view initial, bool bold) {
    auto* t = o->addComponent<engine::Text>();
    t->setFontSize(size);
    t->setAlignment(align);
    t->setColour(colour);
    t->setBold(bold);
    t->setRaycastTarget(false);
    t->setText(initial);
    return t;
}

engine::Text* UiBuilder::term(SceneObject* o, const char* termKey, int size, TextAnchor align, vec4 colour,
                              bool bold) {
    engine::Text* t = text(o, size, align, colour, {}, bold);
    // The text is left empty above; the words come through this component, which holds the key.
    o->addComponent<LocalizedText>()->term = termKey;
    return t;
}

engine::TweenAnimation* UiBuilder::animation(SceneObject* o, engine::TweenAnimationKind kind, float duration,
                                             bool realTime) {
    auto* a = o->addComponent<engine::TweenAnimation>();
    a->kind = kind;
    a->duration = duration;
    a->autoplay = false;
    a->realTime = realTime;
    return a;
}

engine::Button* UiBuilder::button(const char* name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
                                  const char* caption, const char* icon, vec4 colour) {
    SceneObject* o = node(name, parent, anchor, pos, size);
    // Only an icon without a caption gets the round backing; a button with neither is rectangular
    // too.
    image(o, icon && !caption ? "Circle" : "Button", colour, true);
    auto* b = o->addComponent<engine::Button>();
    b->onClick.addListener(playClick);
    if (icon) {
        // Sizes follow the height: an 84 high button gets a 50.4 glyph, centred 42 from the left
        // edge when there is a caption, and a caption font of 35 (35.28 cut down).
        const float side = size.y * 0.6f;
        SceneObject* glyph = caption ? node("Icon", tf(o), kLeft, {size.y * 0.5f, 0.0f}, {side, side})
                                     : node("Icon", tf(o), kCentre, {0.0f, 0.0f}, {side, side});
        image(glyph, icon, kWhite);
    }
    if (caption) {
        SceneObject* label = stretch("Label", tf(o), 6.0f);
        term(label, caption, static_cast<int>(size.y * 0.42f), TextAnchor::MiddleCenter, kWhite, true);
    }
    return b;
}

SceneObject* UiBuilder::modal(const char* name, Transform* parent, vec2 windowSize, SceneObject*& window,
                              const char* title) {
    SceneObject* root = stretch(name, parent);
    image(root, nullptr, kDim, true);
    window = node("Window", tf(root), kCentre, {0.0f, 0.0f}, windowSize);
    image(window, "PanelRounded", kPanelOpaque, true);
    if (title) {
        // The title is 40 narrower than the window, 20 on each side, and hangs 20 below its top
        // edge.
        term(node("Title", tf(window), kTop, {0.0f, 20.0f}, {windowSize.x - 40.0f, 52.0f}, {0.5f, 0.0f}),
             title, 40, TextAnchor::MiddleCenter, kWhite, true);
    }
    return root;
}

engine::Slider* UiBuilder::bar(const char* name, Transform* parent, vec2 anchor, vec2 pos, vec2 size,
                               vec4 fill, bool interactive) {
    SceneObject* o = node(name, parent, anchor, pos, size);
    image(o, "BarFill", kBarBack, interactive);
    SceneObject* area = stretch("FillArea", tf(o), 3.0f);
    SceneObject* f = stretch("Fill", tf(area));
    image(f, "BarFill", fill);
    auto* slider = o->addComponent<engine::Slider>();
    slider->setTransition(engine::SelectableTransition::None);
    slider->setFillRect(f->getComponent<engine::RectTransform>());
    slider->setMinValue(0.0f);
    slider->setMaxValue(1.0f);
    slider->setValueWithoutNotify(1.0f);
    slider->setInteractable(interactive);
    return slider;
}

engine::Toggle* UiBuilder::toggle(const char* name, Transform* parent, vec2 pos, const char* caption,
                                  engine::ToggleGroup* group) {
    SceneObject* o = node(name, parent, kLeft, pos, {150.0f, 44.0f}, {0.0f, 0.5f});
    image(o, "ButtonOutline", kWhite, true);
    SceneObject* check = node("Checkmark", tf(o), kLeft, {22.0f, 0.0f}, {26.0f, 26.0f});
    engine::Image* mark = image(check, "IconCheck", kAccent);
    SceneObject* label = node("Label", tf(o), kLeft, {42.0f, 0.0f}, {104.0f, 40.0f}, {0.0f, 0.5f});
    term(label, caption, 20, TextAnchor::MiddleLeft, kWhite);
    auto* t = o->addComponent<engine::Toggle>();
    t->setGraphic(mark);
    // The state is set without notifying, and before the group and the click listener are
    // attached, so building a toggle plays no click.
    t->setIsOnWithoutNotify(false);
    t->setGroup(group);
    t->onValueChanged.addListener([](bool) { playClick(); });
    return t;
}

} // namespace velkora::ui
