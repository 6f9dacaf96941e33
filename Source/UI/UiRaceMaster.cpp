/*
 * Runs the race HUD frame by frame: the back key first, then the dashboard, then the end-of-race
 * check. The back key and the resume countdown both change the pause through setPause, which flips
 * _isPaused and derives time scale, menu and audio from it. The dashboard reads the race master
 * and the player's car, which arrives through a static event, and compares each value with the one
 * last shown. The end of the race goes through a pending flag: showGameOverScreen raises it and
 * checkEndOfRace turns it into the visible panel.
 */
#include "Source/UI/UiRaceMaster.h"

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Tween/TweenAnimation.h"
#include "Engine/Tween/Tweens.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Source/Ads/AdManager.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/InputControl/InputMaster.h"
#include "Source/UI/AccidentPreventer.h"
#include "Source/UI/GameOverPanel.h"
#include "Source/Vehicles/BasePlayerCar.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <string_view>

namespace velkora {

namespace {

bool shown(const engine::SceneObject* o) {
    return o && o->activeSelf();
}

// Writes only a changed text; returns whether it changed.
bool write(engine::Text* text, std::string_view value) {
    if (!text || text->text() == value) {
        return false;
    }
    text->setText(value);
    return true;
}

void requestInterstitial() {
    if (AdManager* ads = AdManager::Instance()) {
        ads->DisplayInterstitialAd();
    }
}

} // namespace

void UiRaceMaster::awake() {
    tweenTotalScore = totalScoreText ? totalScoreText->getComponent<engine::TweenAnimation>() : nullptr;
    engine::RectTransform* marker =
        oppositeLaneMarker ? oppositeLaneMarker->getComponent<engine::RectTransform>() : nullptr;
    if (!marker) {
        return;
    }
    // Read before any tween moves the marker, because this x is where the open tween ends and the
    // close tween starts.
    markerShownX_ = marker->anchoredPosition().x;
    auto setX = [marker](float x) { marker->setAnchoredPosition({x, marker->anchoredPosition().y}); };
    // Auto-kill is off because refreshDashboard restarts these same two tweens at each lane
    // change.
    tweenOpen = engine::Tweens::floatFromTo(setX, kMarkerHiddenX, markerShownX_, 0.5f)
                    .setEase(engine::Ease::OutBack)
                    .setAutoKill(false)
                    .setTarget(oppositeLaneMarker);
    tweenClose = engine::Tweens::floatFromTo(setX, markerShownX_, kMarkerHiddenX, 0.5f)
                     .setEase(engine::Ease::InBack)
                     .setAutoKill(false)
                     .setTarget(oppositeLaneMarker);
    // The order matters: completing the close tween last leaves the marker at kMarkerHiddenX,
    // which matches wasOpposite starting as false.
    tweenOpen.complete();
    tweenClose.complete();
}

void UiRaceMaster::onDestroy() {
    // Leaving the race while paused must not leave the next scene without sound.
    if (_isPaused && engine::Runtime::hasCurrent()) {
        engine::AudioSystem::setListenerPaused(false);
    }
}

void UiRaceMaster::subscribe() {
    BasePlayerCar::onPlayerRef.add(this, &UiRaceMaster::receivePlayerRef);
}

void UiRaceMaster::unsubscribe() {
    BasePlayerCar::onPlayerRef.remove(this, &UiRaceMaster::receivePlayerRef);
}

void UiRaceMaster::receivePlayerRef(engine::Component* player) {
    // A component of another type casts to null, and refreshDashboard then leaves the texts as
    // they are.
    playerCar = dynamic_cast<BasePlayerCar*>(player);
}

void UiRaceMaster::setPause() {
    // This is a toggle, so it must run once per change: the Unpauser calls it to resume and relies
    // on _isPaused still being true.
    _isPaused = !_isPaused;
    engine::Time::setTimeScale(_isPaused ? 0.0f : 1.0f);
    engine::setShown(pauseMenuPanel, _isPaused);
    engine::setShown(pauseMenuButton, !_isPaused);
    engine::AudioSystem::setListenerPaused(_isPaused);
    if (_isPaused) {
        requestInterstitial();
    }
}

void UiRaceMaster::startResumeCountdown() {
    // The race stays frozen and _isPaused stays true here; the unpauser's countdown ends the pause
    // later through setPause.
    engine::setShown(pauseMenuPanel, false);
    engine::setShown(unpauser, true);
}

bool UiRaceMaster::continueOfferOpen() const {
    const RaceMaster* race = RaceMaster::instance.get();
    const AccidentPreventer* offer = race ? race->accidentpreventer.get() : nullptr;
    return offer && offer->isOpen();
}

void UiRaceMaster::handleBackKey() {
    // The continue offer freezes the game itself; a pause on top would unfreeze it on resume.
    if (continueOfferOpen()) {
        return;
    }
    // One press acts on one layer: the quit question goes first, then a running race is paused,
    // then open settings or language panels close, and only a bare pause menu resumes.
    if (shown(quitConfirm)) {
        engine::setShown(quitConfirm, false);
    } else if (!_isPaused) {
        setPause();
    } else if (shown(settingsPanel) || shown(languagePanel)) {
        engine::setShown(settingsPanel, false);
        engine::setShown(languagePanel, false);
    } else {
        startResumeCountdown();
    }
}

// The back key (Escape, the phone's back button) or the player's pause key, on release.
bool UiRaceMaster::backKeyReleased() {
    if (engine::Input::getKeyUp(engine::Key::Escape)) {
        return true;
    }
    const InputMaster* input = InputMaster::instance.get();
    return input && input->keys.released(engine::Input::state(), KEY_ACTION::PAUSE);
}

void UiRaceMaster::update() {
    const RaceMaster* race = RaceMaster::instance.get();
    if (race && race->IsGameOn() && backKeyReleased()) {
        handleBackKey();
    }
    if (_counter > 0) {
        --_counter;
    }
    // Starting from 10, the counter reaches 0 in the tenth update, the first to refresh the
    // dashboard. The end-of-race check does not wait for it.
    if (_counter <= 0) {
        refreshDashboard();
    }
    checkEndOfRace();
}

void UiRaceMaster::refreshDashboard() {
    const RaceMaster* race = RaceMaster::instance.get();
    const BasePlayerCar* car = playerCar.get();
    if (!race || !car) {
        return;
    }
    char buf[32];
    // The returned view points into buf, so it holds only until the next call; 32 characters are
    // enough for any int or unsigned.
    const auto digits = [&buf](auto value) {
        return std::string_view(
            buf, static_cast<std::size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
    };
    if (const auto speed = static_cast<unsigned>(car->carDashboard.actualRealSpeed); speed != shownSpeed_) {
        shownSpeed_ = speed;
        write(speedText, digits(speed));
    }
    if (const int metres = race->DistanceTraveled(); metres != shownDistance_) {
        shownDistance_ = metres;
        // Formatted again only once the distance leaves the stretch that shows the same text.
        if (metres < distanceShownFrom_ || metres > distanceShownTo_) {
            std::string shown = RaceMaster::formatKilometres(metres);
            distanceShownFrom_ = metres;
            distanceShownTo_ = lastMetresShowing(metres, shown);
            shown += " KM";
            write(distanceText, shown);
        }
    }
    if (const int score = race->TotalScore(); score != shownScore_) {
        shownScore_ = score;
        const std::string_view shown = digits(score);
        // The pulse needs a changed text and is not restarted while playing, so a score that rises
        // every frame doesn't hold it at its first frame.
        if (write(totalScoreText, shown) && tweenTotalScore && !tweenTotalScore->isPlaying()) {
            tweenTotalScore->restart();
        }
    }
    const bool opposite = race->IsOpposite();
    // Both tweens drive the same x, so the opposing one is paused before the other restarts.
    if (opposite != wasOpposite) {
        (opposite ? tweenClose : tweenOpen).pause();
        (opposite ? tweenOpen : tweenClose).restart();
    }
    wasOpposite = opposite;
    if (const int elapsed = static_cast<int>(race->elapsedTime); timeLapseText && elapsed != shownElapsed_) {
        shownElapsed_ = elapsed;
        write(timeLapseText, GameOverPanel::formatElapsed(elapsed));
    }
}

// The text rounds to steps of 10 m below 10 km, 100 m below 100 km and 1000 m beyond, so it
// changes only at a half step, or just after one (a tie may round either way), and where the
// decimals drop. Rounding keeps the order, so every distance in between shows the same.
int UiRaceMaster::lastMetresShowing(int metres, std::string_view shown) {
    if (metres < 0) {
        return metres;
    }
    const int step = metres < 10000 ? 10 : metres < 100000 ? 100 : 1000;
    // A stretch is cut where the step changes: 9996 would reach 10005, but ends at 9999.
    const int lastOfDecimals = metres < 10000 ? 9999 : metres < 100000 ? 99999 : INT_MAX;
    const int half = step / 2;
    if (metres % step == half && RaceMaster::formatKilometres(metres + 1) != shown) {
        return metres; // a tie that rounded down
    }
    // Finds the next half step above the distance: 1234 and 1230 give 1235, while 1236 gives 1245,
    // as does 1235 when it rounded up. The sum is made in long long so that it can't overflow near
    // INT_MAX.
    const long long nextHalf = (static_cast<long long>(metres) + half) / step * step + half;
    if (nextHalf > lastOfDecimals) {
        return lastOfDecimals;
    }
    const int tie = static_cast<int>(nextHalf);
    // The formatter itself decides whether the tie belongs to this stretch: from 1234 the result
    // is 1235 if that shows the same text, otherwise 1234.
    return RaceMaster::formatKilometres(tie) == shown ? tie : tie - 1;
}

void UiRaceMaster::checkEndOfRace() {
    const RaceMaster* race = RaceMaster::instance.get();
    // rdshown lets the end of the race be handled once, although the game stays off in the frames
    // that follow.
    if (race && !race->IsGameOn() && !rdshown) {
        rdshown = true;
        showGameOverScreen(true);
    }
    // Tested after the block above, so a race that ends in this update gets its panel in the same
    // call. The flag is cleared even when the panel is already open, and then no second analytics
    // event is sent.
    if (gameoverpanelpending) {
        gameoverpanelpending = false;
        if (gameOverPanel && !gameOverPanel->activeSelf()) {
            AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_SHOW);
            engine::setShown(gameOverPanel, true);
            engine::setShown(dashboardPanel, false);
        }
    }
}

void UiRaceMaster::showGameOverScreen(bool doubledreward) {
    GameOverPanel::shouldDoubleReward = doubledreward;
    gameoverpanelpending = true;
    requestInterstitial();
}

} // namespace velkora
