#pragma once

// Shared by the menu layout files; not for other folders.
namespace engine {
class Button;
class Runtime;
class SceneObject;
class Transform;
} // namespace engine

namespace velkora {

class HudSprites;
namespace ui {
class UiBuilder;
}

// A root canvas scaled from 1280 x 720 that takes touches.
void setUpCanvas(engine::SceneObject& root, int sortOrder);

engine::SceneObject* buildLoadingScreen(engine::Runtime& r, HudSprites& sprites);
engine::SceneObject* buildMenuScreens(engine::Runtime& r, HudSprites& sprites);
engine::SceneObject* buildGarageScreenTemplate(engine::Runtime& r, HudSprites& sprites);

// The daily run's choice (with the day's road and best score) in a menu window, centred at `y`.
engine::Button* buildDailyRunChoice(ui::UiBuilder& ui, engine::Transform* window, float y);

inline constexpr const char* kMinimalGarageScreenTemplate = "MinimalGarageScreen";

} // namespace velkora
