#pragma once

#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/UI/Text.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace engine {
class Button;
class Image;
class Runtime;
class Slider;
class Toggle;
class ToggleGroup;
class Transform;
} // namespace engine

namespace velkora {

class HudSprites;

// The look every screen of the game shares, and the builders that lay out its widgets. Used by
// the layout code of every scene (race HUD, menus, garage); anchors are written y down.
namespace ui {

using glm::vec2;
using glm::vec4;

// Anchors: the corners, edges and centre of the parent.
inline constexpr vec2 kTopLeft{0.0f, 0.0f};
inline constexpr vec2 kTop{0.5f, 0.0f};
inline constexpr vec2 kTopRight{1.0f, 0.0f};
inline constexpr vec2 kLeft{0.0f, 0.5f};
inline constexpr vec2 kCentre{0.5f, 0.5f};
inline constexpr vec2 kRight{1.0f, 0.5f};
inline constexpr vec2 kBottomLeft{0.0f, 1.0f};
inline constexpr vec2 kBottom{0.5f, 1.0f};
inline constexpr vec2 kBottomRight{1.0f, 1.0f};

// The palette.
inline constexpr vec4 kWhite{1.0f};
inline constexpr vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr vec4 kPanel{0.09f, 0.11f, 0.16f, 0.94f};
// Dialog windows are opaque: nothing of the screen below (another dialog's text) shows through.
inline constexpr vec4 kPanelOpaque{0.09f, 0.11f, 0.16f, 1.0f};
inline constexpr vec4 kButton{0.16f, 0.45f, 0.86f, 1.0f};
inline constexpr vec4 kButtonQuiet{0.35f, 0.38f, 0.45f, 1.0f};
inline constexpr vec4 kAccent{1.0f, 0.78f, 0.1f, 1.0f};
inline constexpr vec4 kCaption{0.75f, 0.8f, 0.88f, 1.0f};
inline constexpr vec4 kBarBack{0.1f, 0.1f, 0.12f, 0.8f};
inline constexpr vec4 kHitPoints{0.2f, 0.85f, 0.35f, 1.0f};
inline constexpr vec4 kOpposite{1.0f, 0.45f, 0.1f, 0.95f};
inline constexpr vec4 kDiamond{0.35f, 0.85f, 1.0f, 1.0f};

inline engine::Transform* tf(engine::SceneObject* o) {
    return &o->transform();
}

// Plays the interface click through the audio object, when the scene has one.
void playClick();

// Shows or hides an object, touching its flag only when it changes.
void show(engine::SceneObject* o, bool on);

// The builders of one layout copy: every widget is a scene object with a rect transform under
// `parent`, drawn with the shared sprites.
class UiBuilder {
public:
    UiBuilder(engine::Runtime& r, HudSprites& sprites) : r_(r), sprites_(sprites) {}

    engine::Runtime& runtime() { return r_; }
    HudSprites& sprites() { return sprites_; }

    engine::SceneObject* node(const char* name, engine::Transform* parent, vec2 anchor, vec2 pos, vec2 size,
                              vec2 pivot = {0.5f, 0.5f});

    // Covers its parent, less `inset` on every side.
    engine::SceneObject* stretch(const char* name, engine::Transform* parent, float inset = 0.0f);

    engine::Image* image(engine::SceneObject* o, const char* sprite, vec4 colour,
                         bool catchesPointers = false);

    engine::Text* text(engine::SceneObject* o, int size, engine::TextAnchor align, vec4 colour,
                       std::string_view initial = {}, bool bold = false);

    // A label that shows a localization term.
    engine::Text* term(engine::SceneObject* o, const char* termKey, int size, engine::TextAnchor align,
                       vec4 colour, bool bold = false);

    engine::TweenAnimation* animation(engine::SceneObject* o, engine::TweenAnimationKind kind, float duration,
                                      bool realTime = false);

    // A button with a localized caption and/or an icon; every click also plays the click sound.
    engine::Button* button(const char* name, engine::Transform* parent, vec2 anchor, vec2 pos, vec2 size,
                           const char* caption, const char* icon = nullptr, vec4 colour = kButton);

    // A screen-covering layer that dims and blocks what is below, with a centred, opaque window.
    engine::SceneObject* modal(const char* name, engine::Transform* parent, vec2 windowSize,
                               engine::SceneObject*& window, const char* title = nullptr);

    // A horizontal bar from the back to the `fill` colour; draggable only when `interactive`.
    engine::Slider* bar(const char* name, engine::Transform* parent, vec2 anchor, vec2 pos, vec2 size,
                        vec4 fill, bool interactive = false);

    engine::Toggle* toggle(const char* name, engine::Transform* parent, vec2 pos, const char* caption,
                           engine::ToggleGroup* group);

private:
    engine::Runtime& r_;
    HudSprites& sprites_;
};

} // namespace ui
} // namespace velkora
