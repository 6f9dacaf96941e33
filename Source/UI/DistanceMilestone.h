#pragma once

#include "Engine/Core/Component.h"

#include <array>

namespace velkora {

// Distance milestones at 1, 2 and 5 km, then ten times each (10, 20, 50 km, ...). Passing one
// adds a fifth of its metres to the race's bonus points and shows two lines for 3 s.
class DistanceMilestone : public engine::Component {
public:
    engine::SceneObject* text = nullptr;     // "<km> KM ACHIEVED!"
    engine::SceneObject* txtlower = nullptr; // "+<bonus> BONUS POINTS"
    std::array<int, 3> milestones{1, 2, 5};
    float milestonetiplier = 1000.0f;
    int nextMilestoneIdx = 0;
    float showtimer = 0.0f;

    // The next milestone in metres.
    float nextMilestone() const;

protected:
    void start() override;
    void update() override;

private:
    void show(bool on);
};

} // namespace velkora
