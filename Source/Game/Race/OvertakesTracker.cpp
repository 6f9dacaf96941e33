/*
 * Turns overtakes and bashes into score through one shared combo. A trigger event or a direct bash
 * call ends in scoreOvertake, which pays, restarts the timer and raises the multiplier for the
 * next one. The timer runs down only in comboCounter, which therefore has to be called every
 * frame. resetTracker clears the totals and leaves a running combo as it is.
 */
#include "Source/Game/Race/OvertakesTracker.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"
#include "Source/DataControl/GameData.h"
#include "Source/Game/Components/OvertakeTrigger.h"
#include "Source/UI/ComboDisplay.h"
#include "Source/UI/ScorePopUp.h"

namespace velkora {

OvertakesTracker::OvertakesTracker() {
    _comboTimerMax = GameData::overtakeComboTimer;
    subscribe();
    // Without a current runtime the display stays unset, and scoring works without it.
    if (engine::Runtime::hasCurrent()) {
        cd = engine::Runtime::current().findComponent<ComboDisplay>();
    }
}

OvertakesTracker::~OvertakesTracker() { unsubscribe(); }

void OvertakesTracker::subscribe() { OvertakeTrigger::onOvertakeTrigger.add(this, &OvertakesTracker::receiveScore); }

void OvertakesTracker::unsubscribe() {
    OvertakeTrigger::onOvertakeTrigger.remove(this, &OvertakesTracker::receiveScore);
}

void OvertakesTracker::receiveScore() { scoreOvertake(GameData::cutOvertakeScore); }

void OvertakesTracker::receiveBashScore() { scoreOvertake(GameData::bashScore); }

void OvertakesTracker::scoreOvertake(int baseScore) {
    // Lets spawnTextMesh show one pop-up for this score; a further call before the next score is
    // ignored.
    _wasScoreSpawned = false;
    // The multiplier is read before it rises. An overtake worth 50 pays 50, a bash right after it
    // pays twice bashScore, and an overtake after that pays 150.
    const int value = _comboMultiplier * baseScore;
    _overtakesScore += value;
    _overtakesCount += 1;
    spawnTextMesh(value);
    _isCounterRunning = true;
    _comboTimer = _comboTimerMax;
    _comboMultiplier += 1;
    _comboStepNum += 1;
    // The display joins in from the second step, as a single overtake is no combo yet.
    if (ComboDisplay* display = cd.get(); display && _comboStepNum > 1) {
        display->Proc(_comboStepNum);
    }
}

void OvertakesTracker::spawnTextMesh(int scoreVal) {
    if (_wasScoreSpawned) {
        return;
    }
    _wasScoreSpawned = true;
    if (ScorePopUp* popup = ScorePopUp::instance.get()) {
        popup->receiveScoreCommand(scoreVal);
    }
}

void OvertakesTracker::comboCounter() {
    if (!_isCounterRunning) {
        return;
    }
    _comboTimer -= engine::Time::deltaTime();
    if (_comboTimer <= 0.0f) {
        resetComboModule();
    }
}

void OvertakesTracker::resetComboModule() {
    _isCounterRunning = false;
    _comboStepNum = 0;
    _comboMultiplier = 1;
    _comboTimer = 0.0f;
}

// Gives the combo its full time again without adding a step or score; it also starts the countdown
// if none is running.
void OvertakesTracker::refreshCounter() {
    _isCounterRunning = true;
    _comboTimer = _comboTimerMax;
}

void OvertakesTracker::resetTracker() {
    _overtakesScore = 0;
    _overtakesCount = 0;
}

} // namespace velkora
