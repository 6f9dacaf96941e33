/*
 * Each frame compares the distance travelled with one pending milestone and, once it is passed,
 * pays the bonus, writes both lines and moves on to the next. The pending milestone is a table
 * entry times a multiplier, so the short table repeats at ten times the scale. A countdown
 * restarted by each award keeps the lines visible.
 */
#include "Source/UI/DistanceMilestone.h"

#include "Engine/Core/Time.h"
#include "Engine/UI/Text.h"
#include "Source/Game/Race/RaceMaster.h"

#include <cstdio>
#include <cstring>

namespace velkora {

namespace {
void write(engine::SceneObject* o, const char* s) {
    if (auto* text = o ? o->getComponent<engine::Text>() : nullptr; text && text->text() != s) {
        text->setText(s);
    }
}
// A plain decimal number: no exponent, no trailing zeros (1, 2, 10, 0.5).
void plainNumber(double v, char* out, std::size_t size) {
    std::snprintf(out, size, "%.3f", v);
    char* end = out + std::strlen(out);
    // "10.000" becomes "10." and then "10"; the point stops the loop before it reaches the zero of
    // the 10.
    while (end > out && end[-1] == '0') {
        --end;
    }
    if (end > out && end[-1] == '.') {
        --end;
    }
    *end = '\0';
}
} // namespace

void DistanceMilestone::start() {
    milestonetiplier = 1000.0f;
    nextMilestoneIdx = 0;
}

float DistanceMilestone::nextMilestone() const {
    return milestonetiplier * static_cast<float>(milestones[static_cast<std::size_t>(nextMilestoneIdx)]);
}

void DistanceMilestone::show(bool on) {
    for (engine::SceneObject* o : {text, txtlower}) {
        if (o && o->activeSelf() != on) {
            o->setActive(on);
        }
    }
}

void DistanceMilestone::update() {
    RaceMaster* race = RaceMaster::instance.get();
    if (!race) {
        return;
    }
    const int d = race->DistanceTraveled();
    showtimer -= engine::Time::deltaTime();
    const float m = nextMilestone();
    // Strict: at exactly 1000 m nothing happens, at 1001 m the bonus of 200 points is paid.
    if (m < static_cast<float>(d)) {
        const int bonus = static_cast<int>(m * 0.2f);
        race->bonusPoints += bonus;
        char buf[64];
        std::snprintf(buf, sizeof buf, "+%d BONUS POINTS", bonus);
        write(txtlower, buf);
        char km[32];
        plainNumber(static_cast<double>(m) / 1000.0, km, sizeof km);
        std::snprintf(buf, sizeof buf, "%s KM ACHIEVED!", km);
        write(text, buf);
        // After 5 km the index wraps and the multiplier becomes 10000, so the next milestone is 10
        // km.
        if (++nextMilestoneIdx >= static_cast<int>(milestones.size())) {
            nextMilestoneIdx = 0;
            milestonetiplier *= 10.0f;
        }
        showtimer = 3.0f;
        show(true);
        return;
    }
    show(showtimer > 0.0f);
}

} // namespace velkora
