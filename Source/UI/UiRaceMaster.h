#pragma once

#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Tween/TweenHandle.h"
#include "Source/Utilities/IMessaging.h"

#include <string>
#include <string_view>

namespace engine {
class Text;
class TweenAnimation;
} // namespace engine

namespace velkora {

class BasePlayerCar;

// The race HUD's master: the dashboard (speed, distance, score, time, the opposite-lane
// marker), the pause with the back key, and the end of the race (interstitial and game-over
// panel). Every element is part of the same HUD layout and lives as long as this component.
class UiRaceMaster : public engine::Component, public IMessaging {
public:
    engine::Text* totalScoreText = nullptr;
    engine::Text* speedText = nullptr;
    engine::Text* distanceText = nullptr;
    engine::Text* timeLapseText = nullptr;             // optional
    engine::SceneObject* oppositeLaneMarker = nullptr; // with a RectTransform
    engine::SceneObject* unpauser = nullptr;           // with the Unpauser
    engine::SceneObject* pauseMenuPanel = nullptr;
    engine::SceneObject* pauseMenuButton = nullptr;
    engine::SceneObject* quitConfirm = nullptr;
    engine::SceneObject* settingsPanel = nullptr;
    engine::SceneObject* languagePanel = nullptr;
    engine::SceneObject* dashboardPanel = nullptr;
    engine::SceneObject* gameOverPanel = nullptr;

    engine::WeakRef<BasePlayerCar> playerCar;
    bool _isPaused = false;
    int _counter = 10;
    engine::TweenAnimation* tweenTotalScore = nullptr; // the score's authored pulse
    engine::TweenHandle tweenOpen, tweenClose;
    bool wasOpposite = false;
    // The values the dashboard texts show, so a frame that changes none formats none.
    int64_t shownSpeed_ = -1;
    int64_t shownDistance_ = -1;
    int64_t shownScore_ = -1;
    int64_t shownElapsed_ = -1;
    // The distances known to show the distance text as it is (empty at first).
    int distanceShownFrom_ = 1;
    int distanceShownTo_ = 0;
    bool rdshown = false;
    bool gameoverpanelpending = false;

    // Marker x while hidden (anchored position).
    static constexpr float kMarkerHiddenX = -200.0f;

    // Pauses (time scale 0, game audio paused, pause menu shown, an interstitial asked for) or
    // resumes.
    void setPause();
    // The pause menu's resume: hides the menu and starts the resume countdown.
    void startResumeCountdown();
    // Prepares the game-over panel; it is shown in the next HUD step.
    void showGameOverScreen(bool doubledreward);
    void receivePlayerRef(engine::Component* player);
    void subscribe() override;
    void unsubscribe() override;

    // The back (escape) key, as the HUD handles it while the race is on.
    void handleBackKey();
    static bool backKeyReleased();
    // Writes the dashboard from the race master and the player's car.
    void refreshDashboard();
    // The last distance from `metres` on that shows the same kilometres as `metres` does
    // (`shown`, RaceMaster::formatKilometres(metres)): the text steps every 10, 100 or 1000 m.
    static int lastMetresShowing(int metres, std::string_view shown);

protected:
    void awake() override;
    void onEnable() override { subscribe(); }
    void onDisable() override { unsubscribe(); }
    void onDestroy() override;
    void update() override;

private:
    void checkEndOfRace();
    bool continueOfferOpen() const;
    float markerShownX_ = 0.0f;
};

} // namespace velkora
