// The two buttons of the need-more pop-up share their click path.
#include "Engine/Core/Log.h"
#include "Engine/UI/Button.h"
#include "Source/Audio/AudioObject.h"
#include "Source/UI/Menu/CancelButton.h"
#include "Source/UI/Menu/ConfirmButton.h"

namespace velkora {

namespace {
void addClickSound(engine::Component& self) {
    // An object without a Button gets no sound.
    if (auto* button = self.getComponent<engine::Button>()) {
        button->onClick.addListener([] {
            // The audio object is looked up at each click, so one that appears after start is
            // still used and a missing one is skipped.
            if (AudioObject* sounds = AudioObject::instance.get()) {
                sounds->playClickSound();
            }
        });
    }
}

template <class Event> void raiseOrNote(const Event& event, const char* name) {
    // Checked first so that an event without listeners leaves only an info line; listeners receive
    // a default-constructed UiObject.
    if (event.hasListeners()) {
        event.raise(UiObject());
    } else {
        engine::Log::info(std::string("No listeners found for event '") + name + "'");
    }
}
} // namespace

void ConfirmButton::start() {
    addClickSound(*this);
}

// The argument is ignored, so whatever the caller passes, listeners get no data.
void ConfirmButton::sendSelectionData(const UiObject&) {
    raiseOrNote(onConfirmAddCash, "onConfirmAddCash");
}

void CancelButton::start() {
    addClickSound(*this);
}

void CancelButton::sendSelectionData(const UiObject&) {
    raiseOrNote(onCancelClose, "onCancelClose");
}

} // namespace velkora
