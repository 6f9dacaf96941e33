/*
 * Gives slot buttons their click sound through the shared AudioObject, staying silent when there
 * is none.
 */
#include "Source/GarageSystem/Buttons/SlotButtonSound.h"

#include "Engine/Core/Component.h"
#include "Engine/UI/Button.h"
#include "Source/Audio/AudioObject.h"

namespace velkora {

void playInterfaceClick() {
    if (AudioObject* audio = AudioObject::instance.get()) {
        audio->playClickSound();
    }
}

void addClickSound(engine::Component& button, engine::UiEvent<>::ListenerId& listenerId) {
    auto* engineButton = button.getComponent<engine::Button>();
    if (!engineButton) {
        return;
    }
    // Id 0 means no listener yet; dropping the earlier one keeps repeated setup from playing the
    // sound twice.
    if (listenerId != 0) {
        engineButton->onClick.removeListener(listenerId);
    }
    listenerId = engineButton->onClick.addListener(playInterfaceClick);
}

} // namespace velkora
