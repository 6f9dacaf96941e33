/*
 * Turns a finished race into displayed results and paid cash, in two phases. At awake() the race
 * master's figures go to the labels and the cash ratios are copied into the panel; at start()
 * computeReward() works out the cash, which is shown, reported to analytics and then added to the
 * profile. The score is compared with the profile's earlier best, and one save covers both cash
 * and score. A missing race master stops either phase, while a missing profile stops the second
 * one only from the payment on.
 */
#include "Source/UI/GameOverPanel.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/UI/Text.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/DataControl/GameData.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/ProfileDataContainer.h"
#include "Source/Game/Race/RaceMaster.h"
#include "Source/UI/NumberAnimation.h"

#include <cstdio>
#include <string>

namespace velkora {

namespace {
// The product is taken in single precision, as the results and ratios are floats: 0.1 s in the
// opposite lane is 0.1f * 5 = 0.5 exactly, which rounds to 0 (in double it would be a hair above
// and round to 1).
int cashOf(float ratio, float value) {
    const float product = ratio * value;
    return engine::math::roundToInt(product);
}

// Labels left unset are skipped, so a layout need not carry them all.
void setLabel(NumberAnimation* label, int value) {
    if (label) {
        label->setToValue(value);
    }
}
} // namespace

RaceReward GameOverPanel::computeReward(int distanceTraveled, int overtakesScore, int highSpeedScore,
                                        float oppositeDirTime, int bonusPoints) {
    RaceReward r;
    r.distanceCash = cashOf(GameData::distanceCashRatio, static_cast<float>(distanceTraveled));
    r.overtakesCash = cashOf(GameData::overtakeCashRatio, static_cast<float>(overtakesScore));
    r.keepAboveCash = cashOf(GameData::keepAboveCashRatio, static_cast<float>(highSpeedScore));
    r.oppositeDirCash = cashOf(GameData::oppositeDirectionRatio, oppositeDirTime);
    r.bonusCash = cashOf(GameData::bonusRatio, static_cast<float>(bonusPoints));
    // The total adds the rounded parts, so it agrees with the rows on screen: parts of 2.4 and 2.4
    // give 2 + 2 = 4, where rounding their sum would give 5.
    r.total = r.distanceCash + r.overtakesCash + r.keepAboveCash + r.oppositeDirCash + r.bonusCash;
    return r;
}

std::string GameOverPanel::formatElapsed(int wholeSeconds) {
    // Negative input counts as zero. 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so
    // "01:02:05"; hours are not wrapped at 24, and 90000 gives "25:00:00".
    const int s = wholeSeconds < 0 ? 0 : wholeSeconds;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

void GameOverPanel::awake() {
    _isRaceFinished = false;
    const RaceMaster* race = RaceMaster::instance.get();
    if (!race) {
        engine::Log::error("Race master is null");
        return;
    }
    showResults(*race);
}

void GameOverPanel::showResults(const RaceMaster& race) {
    setLabel(totalScoreText, race.TotalScore());
    setLabel(totalDistanceText, race.DistanceTraveled());
    setLabel(closeOvertakesCount, race.OvertakesScore());
    setLabel(keepAboveText, race.HighSpeedScore());
    // The cast drops the fraction for display, while the cash uses the full time: 7.9 s shows as 7
    // but is paid as 7.9 times the ratio.
    setLabel(oppositeDirection, static_cast<int>(race.OppositeDirTime()));
    const int seconds = static_cast<int>(race.elapsedTime);
    if (timeElapsed) {
        timeElapsed->setText(formatElapsed(seconds));
    }
    AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_TIME_TAKEN, static_cast<float>(seconds));
    // These copies take no part in the payment; computeReward() reads GameData directly.
    _distanceRatio = GameData::distanceCashRatio;
    _overtakesRatio = GameData::overtakeCashRatio;
    _keepAboveRatio = GameData::keepAboveCashRatio;
    _oppositeDirRatio = GameData::oppositeDirectionRatio;
    _bonusRatio = GameData::bonusRatio;
}

void GameOverPanel::start() {
    if (_isRaceFinished) {
        return;
    }
    const RaceMaster* race = RaceMaster::instance.get();
    if (!race) {
        return; // logged at creation
    }
    // Set before booking, so a further start() returns above instead of paying again.
    _isRaceFinished = true;
    bookReward(*race);
}

void GameOverPanel::bookReward(const RaceMaster& race) {
    const RaceReward reward = computeReward(race.DistanceTraveled(), race.OvertakesScore(),
                                            race.HighSpeedScore(), race.OppositeDirTime(), race.bonusPoints);
    _totalDistanceCash = reward.distanceCash;
    _closeOvertakesCash = reward.overtakesCash;
    _keepAboveCash = reward.keepAboveCash;
    _oppositeDirCash = reward.oppositeDirCash;
    _bonusCash = reward.bonusCash;
    _totalCashReward = reward.total;

    setLabel(totalDistanceRewardText, _totalDistanceCash);
    setLabel(closeOvertakesCountRewardText, _closeOvertakesCash);
    setLabel(keepAboveRewardText, _keepAboveCash);
    setLabel(oppositeDirectionRewardText, _oppositeDirCash);
    setLabel(otherbonus, race.bonusPoints);
    setLabel(otherbonuscash, _bonusCash);

    AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_DISTANCE_CASH,
                                     static_cast<float>(_totalDistanceCash));
    AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_OVERTAKE_CASH,
                                     static_cast<float>(_closeOvertakesCash));
    AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_SPEED_CASH, static_cast<float>(_keepAboveCash));
    AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_OPPOSITE_CASH,
                                     static_cast<float>(_oppositeDirCash));
    AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_BONUS_CASH, static_cast<float>(_bonusCash));
    AnalyticsHelper::SendDesignEvent(DesignEvents::GAME_OVER_TOTAL_CASH,
                                     static_cast<float>(_totalCashReward));

    // Doubling applies to the paid sum only; the parts, _totalCashReward and the analytics above
    // keep the single amount. A reward of 150 is shown as "150 x 2 = 300".
    int paid = _totalCashReward;
    std::string shown = std::to_string(_totalCashReward);
    if (shouldDoubleReward) {
        engine::Log::info("Double");
        paid = 2 * _totalCashReward;
        shown += " x 2 = " + std::to_string(paid);
    }
    if (totalCashRewardText) {
        totalCashRewardText->setText(shown);
    }

    // The labels and analytics are already done here, so without a profile the total is shown but
    // paidCash_ stays 0.
    ProfileDataContainer* profile = ProfileDataContainer::instance;
    if (!profile) {
        engine::Log::error("Profile data container is null; the race reward of " + std::to_string(paid) +
                           " cash is not booked");
        return;
    }
    profile->addUserCash(paid);
    paidCash_ = paid;
    // Without a game data container the race counts as one-way.
    const bool twoWays =
        GameDataContainer::instance && GameDataContainer::instance->gameType == GAME_TYPE::TWO_WAYS;
    // Read before the setters below, which may overwrite it; the new-best test needs the old
    // value.
    const int previousBest = twoWays ? profile->highestScoreTwoWays : profile->highestScoreOneWay;
    if (twoWays) {
        profile->setHighestScoreTwoWays(race.TotalScore());
    } else {
        profile->setHighestScoreOneWay(race.TotalScore());
    }
    profile->saveContainer();
    // Strictly greater: equalling a best of 500 with 500 is no new best.
    newBest_ = race.TotalScore() > previousBest;
    const int best = twoWays ? profile->highestScoreTwoWays : profile->highestScoreOneWay;
    if (bestScoreText) {
        bestScoreText->setText(std::to_string(best));
    }
    if (newBestMarker) {
        newBestMarker->setActive(newBest_);
    }
    engine::Log::milestone(
        "Race over: score " + std::to_string(race.TotalScore()) + (newBest_ ? " (a new best)" : "") + ", " +
        std::to_string(race.DistanceTraveled()) + " m, " + std::to_string(paid) + " cash earned");
}

} // namespace velkora
