#pragma once

#include "Engine/UI/UiEvent.h"

namespace engine {
class Component;
}

namespace velkora {

// Makes the engine button on the component's object play the interface click on every click.
// `listenerId` remembers the listener, so a button set up again keeps one.
void addClickSound(engine::Component& button, engine::UiEvent<>::ListenerId& listenerId);

// Plays the interface click through the scene's audio object, when it has one.
void playInterfaceClick();

} // namespace velkora
