/*
 * Hooks the click sound to the object's own control once at start: a button wins over a toggle,
 * and without an AudioObject instance the click passes silently.
 */
#include "Source/UI/Behaviours/ButtonSounds.h"

#include "Engine/UI/Button.h"
#include "Engine/UI/Toggle.h"
#include "Source/Audio/AudioObject.h"

namespace velkora {

namespace {
void click() {
    if (AudioObject* sounds = AudioObject::instance.get()) {
        sounds->playClickSound();
    }
}
} // namespace

void ButtonSounds::start() {
    if (auto* button = getComponent<engine::Button>()) {
        button->onClick.addListener(click);
    } else if (auto* toggle = getComponent<engine::Toggle>()) {
        toggle->onValueChanged.addListener([](bool) { click(); });
    }
}

} // namespace velkora
