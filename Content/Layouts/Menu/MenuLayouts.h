#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class Runtime;
class Slider;
class Text;
class Toggle;
class Button;
class Transform;
} // namespace engine

namespace velkora {

class BackButtonHandle;
class GameTypePanel;
class LocationPanel;
class LoadingManager;
class SettingsPanel;
class UiMaster;

namespace ui {
class UiBuilder;
}

// Template names registered by registerMenuLayouts.
inline constexpr const char* kLoadingScreenTemplate = "LoadingScreen"; // LoadingManager overlay
inline constexpr const char* kMenuScreensTemplate = "Menu";            // the garage scene's menus

// Canvas sort orders: the menus above the scene's own screens, the loading overlay above all.
inline constexpr int kMenuCanvasOrder = 20;
inline constexpr int kLoadingCanvasOrder = 100;

// On the root of the loading overlay.
class LoadingScreenLayout : public engine::Component {
public:
    LoadingManager* manager = nullptr;
};

// On the root of the menu screens: what the scene links and what the garage screen plugs into.
class MenuScreensLayout : public engine::Component {
public:
    UiMaster* master = nullptr;
    engine::SceneObject* splash = nullptr;
    engine::SceneObject* gameTypePanel = nullptr;
    engine::SceneObject* locationPanel = nullptr;
    engine::SceneObject* cashPanel = nullptr; // a bar the garage screen may show
    engine::SceneObject* popup = nullptr;
    engine::SceneObject* quitPanel = nullptr;
    engine::SceneObject* settingsScreen = nullptr;
    SettingsPanel* settings = nullptr;
    // Where a garage screen goes: under the menu canvas, below the pop-ups.
    engine::Transform* garageLayer = nullptr;
    // Above the garage screen and below the splash and the dialogs: the reward screens.
    engine::Transform* rewardsLayer = nullptr;

    // Scene data for the garage screen's buttons.
    void openGameTypePanel();
    void openSettings();
};

// The settings window's controls, for the settings panel component. Rows are laid out top
// down; more rows (input tuning) fit by growing the window.
struct SettingsControls {
    engine::SceneObject* screen = nullptr;
    engine::Slider* musicSlider = nullptr;
    engine::Slider* soundSlider = nullptr;
    engine::Button* musicLower = nullptr;
    engine::Button* musicRise = nullptr;
    engine::Button* soundLower = nullptr;
    engine::Button* soundRise = nullptr;
    engine::Toggle* toggleTilt = nullptr;
    engine::Toggle* toggleButtons = nullptr;
    engine::Toggle* toggleLow = nullptr;
    engine::Toggle* toggleMedium = nullptr;
    engine::Toggle* toggleHigh = nullptr;
    engine::SceneObject* applyChangesPanel = nullptr;
    engine::Button* close = nullptr;
};

// Adds a settings panel to `host` (an object that stays active) and wires the controls to it.
SettingsPanel* attachSettingsPanel(engine::SceneObject& host, const SettingsControls& controls);

// Lays out the settings window under `parent` (hidden).
SettingsControls buildSettingsWindow(ui::UiBuilder& ui, engine::Transform* parent);

// The garage screen of this build: the chosen car on a turntable and the play button. It is
// the garage panel of the menus' UiMaster. Replace this call to put a fuller garage in place.
engine::SceneObject* buildMinimalGarageScreen(engine::Runtime& runtime, MenuScreensLayout& menus);

// Registers the loading overlay and the menu screens.
void registerMenuLayouts(engine::Runtime& runtime);

} // namespace velkora
