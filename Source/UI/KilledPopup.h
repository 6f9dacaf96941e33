#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The crash bonus: at the final crash it shows once, adds the raw speed × 5 to the race's
// bonus points and picks one of four quotes.
class KilledPopup : public engine::Component {
public:
    engine::SceneObject* bonusTxt = nullptr;      // with a Text
    engine::SceneObject* QuoteOfTheDay = nullptr; // with a Text
    engine::SceneObject* panel = nullptr;         // hidden until the final crash

    // The crash bonus of a raw speed.
    static int crashBonus(float rawSpeed);

protected:
    void update() override;
};

} // namespace velkora
