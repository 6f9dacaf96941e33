#pragma once

#include "Engine/UI/Selectable.h"
#include "Engine/UI/UiEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control; a click flips it. Its graphic (a check mark) fades in when on and out
// when off. In a group, turning one on turns the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static constexpr float kGraphicFade = 0.1f;

    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the value changes.
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);
    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void set(bool on, bool notify);
    void showGraphic(bool instant);

    bool isOn_ = true;
    WeakRef<ToggleGroup> group_;
    WeakRef<Graphic> graphic_;
};

} // namespace engine
