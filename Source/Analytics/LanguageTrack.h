#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/UI/UiEvent.h"

namespace engine {
class Button;
}

namespace velkora {

// On a language button: every click reports "languagetrack:" + the current language code,
// 0.1 s of game time later, so the language switch of the same click has taken effect. Like any
// timed sequence, the report is dropped when the button's object is deactivated before then.
class LanguageTrack : public engine::Component {
public:
    static constexpr float kDelaySeconds = 0.1f;

    // What a click does; the button's click listener calls it.
    void trackLanguageAfterClick();

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::WeakRef<engine::Button> button_;
    engine::UiEvent<>::ListenerId listener_ = 0;
};

} // namespace velkora
