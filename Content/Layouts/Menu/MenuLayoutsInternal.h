#pragma once

// Shared by the menu layout files; not for other folders.
namespace engine {
class Runtime;
class SceneObject;
} // namespace engine

namespace velkora {

class HudSprites;

// A root canvas scaled from 1280 x 720 that takes touches.
void setUpCanvas(engine::SceneObject& root, int sortOrder);

engine::SceneObject* buildLoadingScreen(engine::Runtime& r, HudSprites& sprites);
engine::SceneObject* buildMenuScreens(engine::Runtime& r, HudSprites& sprites);
engine::SceneObject* buildGarageScreenTemplate(engine::Runtime& r, HudSprites& sprites);

inline constexpr const char* kMinimalGarageScreenTemplate = "MinimalGarageScreen";

} // namespace velkora
