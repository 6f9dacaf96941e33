#pragma once

#include "Engine/Core/Component.h"

namespace engine {
class Runtime;
class Button;
class Slider;
class Toggle;
class Transform;
} // namespace engine

namespace velkora {

class UiRaceMaster;
class AccidentPreventer;
class GameOverPanel;
class RaceMaster;
class InputMaster;

// Template names registered by registerRaceHud.
inline constexpr const char* kRaceHudTemplate = "RaceHud";                 // the race scene's HUD
inline constexpr const char* kInterfaceSoundsTemplate = "InterfaceSounds"; // AudioObject
inline constexpr const char* kRaceMusicTemplate = "RaceMusic";             // AudioPlayer, race list
inline constexpr const char* kMenuMusicTemplate = "MenuMusic";             // AudioPlayer, menu list

// On the root of every HUD copy: the parts that the scene links to its masters or wires to
// controls owned elsewhere. Everything it points to is part of the same HUD.
class RaceHudLayout : public engine::Component {
public:
    UiRaceMaster* master = nullptr;
    engine::Slider* hpbar = nullptr;            // for RaceMaster::hpbar
    engine::Transform* controlsPanel = nullptr; // for InputMaster::controlsPanel
    AccidentPreventer* continueOffer = nullptr; // found by the race master at its start
    GameOverPanel* gameOver = nullptr;
    // Scene changes (the scene master's calls) are wired on these by the scene.
    engine::Button* quitYesButton = nullptr;
    engine::Button* restartButton = nullptr;
    engine::Button* garageButton = nullptr;
    // Controls of the settings screen, for the settings panel component.
    engine::SceneObject* settingsPanel = nullptr;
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
};

// Registers the HUD layout and the audio objects' templates.
void registerRaceHud(engine::Runtime& runtime);

// Points the race master's hit-point bar and the input master's controls panel at a HUD copy
// (call inside the scene's build, before the masters start). `input` may be null.
void linkRaceHud(engine::SceneObject& hud, RaceMaster& race, InputMaster* input);

} // namespace velkora
