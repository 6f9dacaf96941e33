#pragma once

#include "Engine/Core/Component.h"
#include "Source/InputControl/KeyBindings.h"
#include "Source/InputControl/TiltCalibration.h"

#include <array>
#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

namespace velkora {

// The player's own control setup on a settings screen: the tilt sensitivity (a step down, a
// step up, the factor shown as "x1.25"), the tilt recentre, and the key list, where a click on
// an action waits for the next key pressed and binds it (Escape cancels). Works in any scene:
// it edits the preference store and tells the race's input master, when there is one.
class ControlSetupPanel : public engine::Component {
public:
    engine::Text* sensitivityText = nullptr;
    engine::Button* sensitivityLower = nullptr;
    engine::Button* sensitivityRise = nullptr;
    engine::Button* recentreButton = nullptr;
    std::array<engine::Button*, KeyBindings::kCount> keyButtons{};
    std::array<engine::Text*, KeyBindings::kCount> keyTexts{};
    engine::Button* defaultKeysButton = nullptr;

    void stepSensitivity(int steps);
    void recentre();
    // Waits for the key of `action`; a second call for the same action stops waiting.
    void beginRemap(KEY_ACTION action);
    void restoreDefaultKeys();
    bool isWaitingForKey() const { return waiting_ >= 0; }

    const KeyBindings& keys() const { return keys_; }
    const TiltCalibration& tilt() const { return tilt_; }

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void wire();
    void refresh();
    void stored(); // the preferences changed: save them and tell the input master

    KeyBindings keys_;
    TiltCalibration tilt_;
    int waiting_ = -1;
    bool wired_ = false;
    std::array<std::string, KeyBindings::kCount> shownKeys_{};
    std::string shownSensitivity_;
};

} // namespace velkora
