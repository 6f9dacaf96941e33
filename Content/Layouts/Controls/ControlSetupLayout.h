#pragma once

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

namespace velkora {

class ControlSetupPanel;
namespace ui {
class UiBuilder;
}

// The player's control setup on a settings screen (the race's and the menu's): a tilt row at
// `y` in the settings `window` (sensitivity down, the factor, up, recentre), a "Keys" button one
// `rowStep` below it, and the key list as a dialog that opens over the settings and closes with
// them. The ControlSetupPanel that runs them goes on `settingsRoot`.
ControlSetupPanel* buildControlSetup(ui::UiBuilder& ui, engine::SceneObject* settingsRoot,
                                     engine::Transform* window, float y, float rowStep);

} // namespace velkora
