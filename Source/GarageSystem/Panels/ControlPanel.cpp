#include "Source/GarageSystem/Panels/ControlPanel.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Source/GarageSystem/GarageMaster.h"
#include "Source/GarageSystem/GarageUi.h"

namespace velkora {

namespace {

engine::SceneObject* objectOf(engine::Component* c) {
    return c ? &c->sceneObject() : nullptr;
}

void setColour(engine::Image* image, const glm::vec4& colour) {
    if (image && image->colour() != colour) {
        image->setColour(colour);
    }
}

} // namespace

void ControlPanel::initializePanel() {
    const std::pair<const void*, const char*> refs[] = {
        {playButton, "Play button is null"},
        {buyButton, "Buy button is null"},
        {prevCarButtonImage, "Previous car button image is null"},
        {nextCarButtonImage, "Next car button image is null"},
        {prevCarButton, "Previous car button is null"},
        {nextCarButton, "Next car button is null"},
        {playButtonImage, "Play button image is null"},
        {navigationPanel, "Navigation panel is null"},
        {unlockPanel, "Unlock panel is null"},
    };
    for (const auto& [ref, error] : refs) {
        if (!ref) {
            engine::Log::error(error);
        }
    }
}

void ControlPanel::update() {
    const GarageMaster* master = GarageMaster::instance.get();
    if (!master) {
        return;
    }
    _isCarUnlocked = master->isCurrentCarUnlocked;
    wheelPrice = master->selectedWheelPrice;
    paintPrice = master->selectedPaintPrice;
    const bool compositionOwned = master->selectedPaintIsUnlocked && master->selectedWheelIsUnlocked;
    garage_ui::setActive(objectOf(buyButton), _isCarUnlocked && !compositionOwned);
    garage_ui::setActive(objectOf(playButton), _isCarUnlocked && compositionOwned);
    if (playButton && playButton->sceneObject().activeSelf()) {
        setColour(playButtonImage, _isCarUnlocked ? availableColor : unavailableColor);
        garage_ui::setInteractable(playButton, _isCarUnlocked);
    }
    // The price of what the buy button sells: the locked paint, else the locked wheel set.
    if (wheelPrice != 0 && !master->selectedWheelIsUnlocked) {
        garage_ui::setNumber(txtUnlockPrice, wheelPrice);
    }
    if (paintPrice != 0 && !master->selectedPaintIsUnlocked) {
        garage_ui::setNumber(txtUnlockPrice, paintPrice);
    }

    const size_t i = master->carSelectionIndex;
    const size_t n = master->garageCars.size();
    const bool prev = i != 0;
    const bool next = i + 1 != n;
    garage_ui::setActive(objectOf(prevCarButton), prev);
    garage_ui::setActive(objectOf(nextCarButton), next);
    setColour(prevCarButtonImage, prev ? availableColor : unavailableColor);
    setColour(nextCarButtonImage, next ? availableColor : unavailableColor);

    garage_ui::setActive(navigationPanel, _isCarUnlocked);
    garage_ui::setActive(unlockPanel, !_isCarUnlocked);
}

} // namespace velkora
