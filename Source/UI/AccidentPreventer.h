#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/Routine.h"
#include "Engine/UI/UiEvent.h"
#include "Source/DataControl/GameData.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Slider;
class Text;
} // namespace engine

namespace velkora {

// The continue decision: true continues the race, false makes the crash final.
using AccidentPreventerCallback = std::function<void(bool result)>;

// The continue offer after a wreck. Some game time after the crash it freezes the game and, for
// ten seconds of real time, lets the player continue by paying diamonds (1, then 2, 4, 8 … per
// race) or, for the first continue only, by watching a rewarded video. Sits on an object that
// stays active; `window` is the offer's own UI object, shown only while the offer is open.
class AccidentPreventer : public engine::Component {
public:
    // UI of the race scene, which lives as long as this component.
    engine::SceneObject* window = nullptr;
    engine::Text* continueTimertxt = nullptr;
    engine::Slider* timerbar = nullptr;
    engine::Text* diacost = nullptr;
    engine::Button* paydiabtn = nullptr;
    // What the player holds ("x 3" beside a diamond), and the note shown while the price is
    // out of reach (the pay button is disabled then). Both optional.
    engine::Text* diamondsText = nullptr;
    engine::SceneObject* cannotPayNote = nullptr;
    engine::Button* watchvideobtn = nullptr;
    // Wired in the scene; invoked after each outcome.
    engine::UiEvent<> onWatchNoOrExpiredDoFunction;
    engine::UiEvent<> onPreventAccidentDoFunction;

    AccidentPreventerCallback OnDoneFn;
    bool clickyes = false; // a video was requested for this offer
    float continuetimer = 0.0f;
    float continuemaxtimer = GameData::continueTime;
    int initialDiaCost = 1;
    int diaCostNow = 1; // the price of the next continue
    bool interallyactive = false;

    // Opens the offer `delay` seconds of game time from now; `callback` receives the decision.
    void Popup(AccidentPreventerCallback callback, float delay);
    void WatchYes();
    void PayDiamonds();
    void WatchNo();

    // The offer is open and waiting for the player.
    bool isOpen() const { return interallyactive; }

protected:
    void start() override;
    void update() override;

private:
    engine::Routine openLater(AccidentPreventerCallback callback, float delay);
    void preventAccident();
    void decline();
    void closeWindow();
    void finish(bool result);

    std::string shownCost_;
    std::string shownTimer_;
    int costShownFor_ = -1; // the price the cost text was written for
    int diamondsShownFor_ = -1;
    void refreshDisplay();
    std::string shownDiamonds_;
};

} // namespace velkora
