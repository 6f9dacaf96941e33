#pragma once

#include "Engine/Core/Component.h"

namespace velkora {

// The combo counter: the step number and a praise word, hidden when the combo closes.
class ComboDisplay : public engine::Component {
public:
    // UI objects of the HUD; `cnum` and `flavor` carry a Text and an authored TweenAnimation.
    engine::SceneObject* ctext = nullptr;
    engine::SceneObject* cnum = nullptr;
    engine::SceneObject* flavor = nullptr;

    void Proc(int num);
    // The term key of the praise word for a combo step ("" for none).
    static const char* praiseTerm(int num);

protected:
    void update() override;
};

} // namespace velkora
