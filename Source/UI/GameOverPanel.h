#pragma once

#include "Source/UI/Base/BasePanel.h"

#include <string>

namespace engine {
class Text;
}

namespace velkora {

class NumberAnimation;
class RaceMaster;

// The cash a race earns, part by part; every part is its product rounded to the nearest
// integer, halves to the even neighbour.
struct RaceReward {
    int distanceCash = 0;
    int overtakesCash = 0;
    int keepAboveCash = 0;
    int oppositeDirCash = 0;
    int bonusCash = 0;
    int total = 0;

    friend bool operator==(const RaceReward&, const RaceReward&) = default;
};

// The end-of-race panel: counts up the race results and books the reward. The first time it is
// shown it reads the race master's results into its counting labels; when it starts it works
// out the cash, pays it (twice over when `shouldDoubleReward` is set) into the profile, records
// the high score of the game type and saves the profile. Both happen once per panel.
class GameOverPanel : public BasePanel {
public:
    // Set by the race HUD before the panel is shown: the panel pays twice the reward.
    static inline bool shouldDoubleReward = false;

    // Counting labels (UI of the race scene, which lives as long as the panel).
    NumberAnimation* totalScoreText = nullptr;
    NumberAnimation* totalDistanceText = nullptr;
    NumberAnimation* closeOvertakesCount = nullptr;
    NumberAnimation* keepAboveText = nullptr;
    NumberAnimation* oppositeDirection = nullptr;
    NumberAnimation* otherbonus = nullptr;
    NumberAnimation* totalDistanceRewardText = nullptr;
    NumberAnimation* closeOvertakesCountRewardText = nullptr;
    NumberAnimation* keepAboveRewardText = nullptr;
    NumberAnimation* oppositeDirectionRewardText = nullptr;
    NumberAnimation* otherbonuscash = nullptr;
    engine::Text* timeElapsed = nullptr;
    engine::Text* totalCashRewardText = nullptr;
    // The best score of the game type after this race, and the mark shown when this race set
    // it. Both optional.
    engine::Text* bestScoreText = nullptr;
    engine::SceneObject* newBestMarker = nullptr;

    bool _isRaceFinished = false;
    int _totalDistanceCash = 0;
    int _closeOvertakesCash = 0;
    int _keepAboveCash = 0;
    int _oppositeDirCash = 0;
    int _bonusCash = 0;
    int _totalCashReward = 0;
    float _distanceRatio = 0.0f;
    float _overtakesRatio = 0.0f;
    float _keepAboveRatio = 0.0f;
    float _oppositeDirRatio = 0.0f;
    float _bonusRatio = 0.0f;

    // A data hook of the panel; it takes nothing.
    void setPanelData(const UiObject& args) { (void)args; }

    // The cash parts of a race's results with the game's ratios.
    static RaceReward computeReward(int distanceTraveled, int overtakesScore, int highSpeedScore,
                                    float oppositeDirTime, int bonusPoints);
    // Whole seconds as "hh:mm:ss".
    static std::string formatElapsed(int wholeSeconds);

    // What the booking paid into the profile (0 before it ran).
    int paidCash() const { return paidCash_; }
    bool isBooked() const { return _isRaceFinished; }
    // Whether this race beat the stored best score of its game type (known once booked).
    bool isNewBest() const { return newBest_; }

protected:
    void awake() override;
    void start() override;

private:
    void showResults(const RaceMaster& race);
    void bookReward(const RaceMaster& race);

    int paidCash_ = 0;
    bool newBest_ = false;
};

} // namespace velkora
