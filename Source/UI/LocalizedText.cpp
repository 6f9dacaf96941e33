/*
 * Keeps the label in step with the language while enabled, by one direct refresh and a
 * subscription.
 */
#include "Source/UI/LocalizedText.h"

#include "Engine/Localization/Localization.h"
#include "Engine/UI/Text.h"

namespace velkora {

void LocalizedText::refresh() {
    engine::Text* text = getComponent<engine::Text>();
    if (!text) {
        return;
    }
    const std::string& shown = engine::Localization::get(term);
    if (text->text() != shown) {
        text->setText(shown);
    }
}

void LocalizedText::onEnable() {
    // Catches a language switch that happened while the label was disabled and unsubscribed.
    refresh();
    subscription_ = engine::Localization::subscribe([this](const std::string&) { refresh(); });
}

void LocalizedText::onDisable() {
    // The callback captures this, so it must not outlive the component.
    engine::Localization::unsubscribe(subscription_);
    subscription_ = 0;
}

} // namespace velkora
