/*
 * Builds the two on-screen driving layouts as templates, which are only registered at first and
 * built when the runtime asks for one. A build function makes a root that fills its parent, adds
 * the controls component to it and stores each finished button in that component's fields. The
 * Builder holds what these steps share: corner placement, sprite lookup, and the gas, horn and
 * nitro buttons that both layouts use. Each control carries a picture, a toolkit button for its
 * look and a UIButton, and the UIButton is what the controls component receives.
 */
#include "Content/Layouts/Controls/ControlsLayouts.h"

#include "Content/Layouts/Controls/ControlsSprites.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Source/InputControl/BaseControlsContainer.h"
#include "Source/InputControl/ClickableRegion.h"
#include "Source/InputControl/UIButton.h"
#include "Source/Vehicles/NitroReference.h"

#include <optional>
#include <string_view>

namespace velkora {

namespace {

using engine::RectTransform;
using engine::SceneObject;

// Anchors (y down): (0, 1) is the bottom-left corner of the screen, (1, 1) the bottom-right.
constexpr glm::vec2 kBottomLeft{0.0f, 1.0f};
// Offsets from this corner are negative on both axes to move a button into the screen, since x
// runs right and y runs down.
constexpr glm::vec2 kBottomRight{1.0f, 1.0f};

// How far a clickable region stays inside its steering button's picture: the soft rim of the
// arrow does not steer.
constexpr float kRegionInset = 12.0f;

// Its methods are const although they create objects: they change the scene behind the reference,
// not the builder. It lives only for one build, so it owns nothing.
struct Builder {
    engine::Runtime& runtime;
    art::ArtLibrary* art;

    std::optional<engine::Sprite> sprite(std::string_view name) const { return controlsSprite(art, name); }

    static RectTransform* stretch(SceneObject* o, float inset = 0.0f) {
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt->setOffsetMin({inset, inset});
        rt->setOffsetMax({-inset, -inset});
        return rt;
    }

    SceneObject* root(const char* name) const {
        SceneObject* o = runtime.createObject(name);
        stretch(o);
        return o;
    }

    // A control button in a screen corner: picture, toolkit button (for the look, the
    // selection and the interactable switch) and the UIButton the input reads.
    UIButton* button(SceneObject* parent, const char* name, glm::vec2 corner, glm::vec2 offset,
                     glm::vec2 size, std::string_view spriteName, glm::vec4 colour) const {
        SceneObject* o = runtime.createObject(name, &parent->transform());
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchors(corner, corner);
        // Pivot and anchor are the same corner, so the offset is the gap between the button's
        // corner and the screen's, whatever the size. The gas button at (-30, -30) keeps 30 to the
        // right and bottom edges.
        rt->setPivot(corner);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(offset);
        auto* image = o->addComponent<engine::Image>();
        image->setSprite(sprite(spriteName));
        image->setColour(colour);
        image->setPreserveAspect(true);
        auto* look = o->addComponent<engine::Button>();
        engine::ColourBlock colours;
        colours.selected = colours.pressed; // held by touch tracking looks like held by a pointer
        look->setColours(colours);
        return o->addComponent<UIButton>();
    }

    UIButton* steeringButton(SceneObject* parent, const char* name, glm::vec2 offset,
                             std::string_view spriteName) const {
        UIButton* b =
            button(parent, name, kBottomLeft, offset, {190.0f, 190.0f}, spriteName, {1, 1, 1, 0.85f});
        SceneObject* region = runtime.createObject("ClickableRegion", &b->transform());
        // An inset of 12 on each side leaves a 166 x 166 steering area inside the 190 x 190
        // picture.
        stretch(region, kRegionInset);
        region->addComponent<ClickableRegion>();
        return b;
    }

    // The nitro button: its picture is the round backing; a NitroReference child holds the
    // radial charge bar and the icon and pulses them while the burn runs low.
    UIButton* nitroButton(SceneObject* parent, glm::vec2 offset) const {
        UIButton* b = button(parent, "NitroButton", kBottomRight, offset, {140.0f, 140.0f}, "Circle",
                             {0.08f, 0.1f, 0.16f, 0.8f});
        // The reference and the pulse sit on this child instead of on the button, so the scaling
        // moves the bar and the icon while the backing and the touch area keep their size.
        SceneObject* holder = runtime.createObject("NitroReference", &b->transform());
        stretch(holder);
        auto* ref = holder->addComponent<NitroReference>();
        auto* pulse = holder->addComponent<engine::TweenAnimation>();
        pulse->kind = engine::TweenAnimationKind::PulseScale;
        pulse->amount = glm::vec3(0.12f);
        pulse->duration = 0.25f;
        pulse->loops = -1;
        // The pulse repeats without end once started, so it must not start by itself;
        // NitroReference gets it as endingEffect and decides when it runs.
        pulse->autoplay = false;
        ref->endingEffect = pulse;

        SceneObject* bar = runtime.createObject("NitroBar", &holder->transform());
        stretch(bar);
        auto* fill = bar->addComponent<engine::Image>();
        fill->setSprite(sprite("Circle"));
        fill->setType(engine::ImageType::Filled);
        fill->setFillMethod(engine::FillMethod::Radial360);
        // The bar starts as a full circle in the component's own ready colour, so its first look
        // matches a full charge.
        fill->setFillAmount(1.0f);
        fill->setColour(ref->nitroReadyColor);
        fill->setRaycastTarget(false);
        ref->nitroProgressBarImage = fill;

        SceneObject* icon = runtime.createObject("Icon", &holder->transform());
        // Made after the bar so that it is drawn over it; the inset leaves an 84 x 84 icon within
        // the 140 circle.
        stretch(icon, 28.0f);
        auto* iconImage = icon->addComponent<engine::Image>();
        iconImage->setSprite(sprite("IconNitro"));
        iconImage->setPreserveAspect(true);
        iconImage->setRaycastTarget(false);
        return b;
    }

    UIButton* gas(SceneObject* parent) const {
        return button(parent, "GasButton", kBottomRight, {-30.0f, -30.0f}, {150.0f, 220.0f}, "PedalGas",
                      {1, 1, 1, 0.9f});
    }

    UIButton* horn(SceneObject* parent, glm::vec2 corner, glm::vec2 offset) const {
        UIButton* b = button(parent, "HornButton", corner, offset, {100.0f, 100.0f}, "Circle",
                             {1.0f, 0.78f, 0.2f, 0.8f});
        SceneObject* icon = runtime.createObject("Icon", &b->transform());
        stretch(icon, 18.0f);
        auto* iconImage = icon->addComponent<engine::Image>();
        iconImage->setSprite(sprite("IconHorn"));
        iconImage->setPreserveAspect(true);
        iconImage->setRaycastTarget(false);
        return b;
    }
};

SceneObject* buildButtonsControls(engine::Runtime& runtime, art::ArtLibrary* art) {
    const Builder b{runtime, art};
    SceneObject* root = b.root(kButtonsControlsTemplate);
    auto* c = root->addComponent<ButtonsControls>();
    // The left arrow covers x 30 to 220 and the right one 240 to 430, which leaves 20 between
    // them. Widening either means moving the second offset as well.
    c->steerLeftButton = b.steeringButton(root, "SteerLeftButton", {30.0f, -30.0f}, "SteerLeft");
    c->steerRightButton = b.steeringButton(root, "SteerRightButton", {240.0f, -30.0f}, "SteerRight");
    c->gasButton = b.gas(root);
    c->brakeButton = b.button(root, "BrakeButton", kBottomRight, {-210.0f, -30.0f}, {140.0f, 170.0f},
                              "PedalBrake", {1, 1, 1, 0.9f});
    // The right-hand buttons are placed by hand against each other. Measured up from the bottom
    // edge, the brake ends at 200 and the horn starts at 240, while the gas ends at 250 and the
    // nitro starts at 285.
    c->hornButton = b.horn(root, kBottomRight, {-225.0f, -240.0f});
    c->nitroButton = b.nitroButton(root, {-35.0f, -285.0f});
    return root;
}

SceneObject* buildAccelerometerControls(engine::Runtime& runtime, art::ArtLibrary* art) {
    const Builder b{runtime, art};
    SceneObject* root = b.root(kAccelerometerControlsTemplate);
    auto* c = root->addComponent<AccelerometerControls>();
    // With the phone steering, the brake takes the left thumb and the gas the right.
    c->brakeButton = b.button(root, "BrakeButton", kBottomLeft, {30.0f, -30.0f}, {150.0f, 190.0f},
                              "PedalBrake", {1, 1, 1, 0.9f});
    c->gasButton = b.gas(root);
    // The brake covers x 30 to 180, so the horn starts 25 to the right of it.
    c->hornButton = b.horn(root, kBottomLeft, {205.0f, -30.0f});
    c->nitroButton = b.nitroButton(root, {-35.0f, -285.0f});
    return root;
}

} // namespace

void registerControlsLayouts(engine::Runtime& runtime, art::ArtLibrary* art) {
    // The closure keeps a plain pointer to the art library and takes the runtime as an argument at
    // build time, so only the library's lifetime matters to it.
    runtime.registerTemplate(kButtonsControlsTemplate,
                             [art](engine::Runtime& r) { return buildButtonsControls(r, art); });
    runtime.registerTemplate(kAccelerometerControlsTemplate,
                             [art](engine::Runtime& r) { return buildAccelerometerControls(r, art); });
}

} // namespace velkora
