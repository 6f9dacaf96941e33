/*
 * Edits working copies of the key bindings and tilt calibration, reloaded each time the panel is
 * enabled. Wired buttons call the public methods, which pass their edits to stored() to be saved,
 * announced to the input master and redrawn, except for a recentre that the input master does
 * itself. Remapping takes two stages: a click records the waiting action, and update() binds the
 * next key pressed. A waiting index of -1 means that no key is awaited.
 */
#include "Source/UI/ControlSetupPanel.h"

#include "Engine/Input/Input.h"
#include "Engine/Localization/Localization.h"
#include "Engine/Services/Services.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Source/InputControl/InputMaster.h"

#include <cmath>
#include <cstdio>

namespace velkora {

namespace {

// The last written string is compared first, so refresh() can run freely without setting unchanged
// text.
void write(engine::Text* text, std::string& shown, const std::string& value) {
    if (text && shown != value) {
        shown = value;
        text->setText(value);
    }
}

} // namespace

void ControlSetupPanel::start() {
    wire();
}

void ControlSetupPanel::onEnable() {
    // Another screen may have changed them since this one was last open.
    keys_ = KeyBindings::load();
    tilt_ = TiltCalibration::load();
    waiting_ = -1;
    refresh();
}

void ControlSetupPanel::onDisable() {
    waiting_ = -1;
}

void ControlSetupPanel::wire() {
    // A second registration would make one click step the sensitivity twice.
    if (wired_) {
        return;
    }
    wired_ = true;
    if (sensitivityLower) {
        sensitivityLower->onClick.addListener([this] { stepSensitivity(-1); });
    }
    if (sensitivityRise) {
        sensitivityRise->onClick.addListener([this] { stepSensitivity(1); });
    }
    if (recentreButton) {
        recentreButton->onClick.addListener([this] { recentre(); });
    }
    for (std::size_t i = 0; i < KeyBindings::kCount; ++i) {
        if (keyButtons[i]) {
            keyButtons[i]->onClick.addListener([this, i] { beginRemap(static_cast<KEY_ACTION>(i)); });
        }
    }
    if (defaultKeysButton) {
        defaultKeysButton->onClick.addListener([this] { restoreDefaultKeys(); });
    }
}

void ControlSetupPanel::stepSensitivity(int steps) {
    // Counted in whole steps: a stored value of 5.3 steps raised by one rounds 6.3 to 6, so it
    // lands back on the step grid before the clamp.
    const float stepped =
        std::round(tilt_.sensitivity / TiltCalibration::kSensitivityStep + static_cast<float>(steps)) *
        TiltCalibration::kSensitivityStep;
    tilt_.sensitivity = TiltCalibration::clampSensitivity(stepped);
    stored();
}

void ControlSetupPanel::recentre() {
    if (InputMaster* input = InputMaster::instance.get()) {
        input->recentreTilt(); // it keeps what it took
        tilt_ = input->tilt;
        refresh();
        return;
    }
    // Without an input master the current x acceleration is itself taken as the offset.
    tilt_.offset = engine::Input::acceleration().x;
    stored();
}

void ControlSetupPanel::beginRemap(KEY_ACTION action) {
    const int i = static_cast<int>(action);
    waiting_ = waiting_ == i ? -1 : i;
    refresh();
}

void ControlSetupPanel::restoreDefaultKeys() {
    keys_.resetToDefaults();
    waiting_ = -1;
    stored();
}

void ControlSetupPanel::update() {
    if (waiting_ < 0) {
        return;
    }
    engine::InputState* input = engine::Input::state();
    if (!input) {
        return;
    }
    // The press that answers the dialog is the dialog's: its release must not also count as
    // the back or pause key of the screen behind.
    if (input->keyDown(engine::Key::Escape)) {
        input->claimKey(engine::Key::Escape);
        waiting_ = -1;
        refresh();
        return;
    }
    for (int k = static_cast<int>(engine::Key::Unknown) + 1; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        // When bind() returns false the scan goes on and the panel keeps waiting. Escape was
        // handled above, so it is never bound here.
        if (input->keyDown(key) && keys_.bind(static_cast<KEY_ACTION>(waiting_), key)) {
            input->claimKey(key);
            waiting_ = -1;
            stored();
            return;
        }
    }
}

void ControlSetupPanel::stored() {
    // Both are written before the input master reloads, since it would otherwise read the old
    // values back.
    keys_.save();
    tilt_.save();
    engine::Preferences::save();
    if (InputMaster* input = InputMaster::instance.get()) {
        input->reloadPreferences();
    }
    refresh();
}

void ControlSetupPanel::refresh() {
    char buf[16];
    std::snprintf(buf, sizeof buf, "x%.2f", static_cast<double>(tilt_.sensitivity));
    write(sensitivityText, shownSensitivity_, buf);
    for (std::size_t i = 0; i < KeyBindings::kCount; ++i) {
        const bool waiting = waiting_ == static_cast<int>(i);
        write(keyTexts[i], shownKeys_[i],
              waiting ? engine::Localization::get("GAME/PRESS_A_KEY")
                      : std::string(engine::keyName(keys_.key(static_cast<KEY_ACTION>(i)))));
    }
}

} // namespace velkora
