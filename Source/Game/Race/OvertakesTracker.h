#pragma once

#include "Engine/Core/WeakRef.h"
#include "Source/Utilities/IMessaging.h"

#include <cstdint>

namespace velkora {

class ComboDisplay;

// Close overtakes and nitro bashes with their combo: within one combo the overtakes score
// 50, 100, 150, ...; the combo closes 5 s after the last one or at once on a damaging hit.
class OvertakesTracker : public IMessaging {
public:
    OvertakesTracker();  // subscribes and finds the combo display
    ~OvertakesTracker() override; // removes exactly the handlers it added
    OvertakesTracker(const OvertakesTracker&) = delete;
    OvertakesTracker& operator=(const OvertakesTracker&) = delete;

    void receiveScore();
    void receiveBashScore();
    void comboCounter();
    void resetComboModule();
    void refreshCounter();
    void resetTracker();
    float getComboTimer() const { return _comboTimer; }
    int getOvertakesScore() const { return _overtakesScore; }
    int getOvertakesCount() const { return _overtakesCount; }
    void spawnTextMesh(int scoreVal);
    void subscribe() override;
    void unsubscribe() override;

    int _overtakesScore = 0;
    int _overtakesCount = 0;
    uint16_t _comboStepNum = 0;
    uint16_t _comboMultiplier = 1;
    float _comboTimer = 0.0f;
    float _comboTimerMax = 5.0f;
    bool _isCounterRunning = false;
    bool _wasScoreSpawned = false;
    engine::WeakRef<ComboDisplay> cd;

private:
    void scoreOvertake(int baseScore);
};

} // namespace velkora
