#pragma once

#include "Engine/Core/WeakRef.h"
#include "Source/Utilities/CustomMono.h"

namespace engine {
class Text;
}

namespace velkora {

// Shows "+<score>" for 2 s after each scored overtake or bash.
class ScorePopUp : public CustomMono {
public:
    static inline engine::WeakRef<ScorePopUp> instance;

    engine::Text* scoreTextElement = nullptr; // a UI element of the same HUD
    float _delayTime = 2.0f;
    bool _isVisible = false;
    int _score = 0;

    void receiveScoreCommand(int score);

protected:
    void awake() override;
    void update() override;
};

} // namespace velkora
