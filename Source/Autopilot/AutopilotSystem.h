#pragma once

#include "Engine/Core/System.h"
#include "Engine/Core/WeakRef.h"
#include "Engine/Platform/Keys.h"
#include "Source/Autopilot/LaneSense.h"

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Button;
class InputState;
class SceneObject;
class Runtime;
} // namespace engine

namespace velkora {

class AccidentPreventer;
class RaceMaster;
class UIButton;

enum class AutopilotMode { Drive, Crash };

// "drive" or "crash"; nothing for anything else.
std::optional<AutopilotMode> parseAutopilotMode(std::string_view text);

// A built-in driver for unattended runs. During a race it senses the traffic around the
// player's car (rays ahead in every lane and overlap tests beside the car, against the
// traffic layer) and works the game's own controls through the InputState, the way a player
// would: fingers on the on-screen pedals and nitro button, fingers on the steering buttons'
// clickable regions or a tilt of the device (depending on the layout in use), and the
// keyboard (arrows, Space) where no on-screen control can be reached.
//
//   Drive: holds the gas, weaves one lane at a time towards the freest neighbouring lane that
//          has nobody beside the car, brakes when boxed in, fires the nitro whenever it is
//          available. A change past a car ahead is left late, so the car brushes past it (a
//          close overtake).
//   Crash: holds the gas and steers at the nearest traffic car ahead that closes fast enough
//          for the contact to cost hit points, again after every hit until the car is wrecked;
//          with none such ahead (at the start, after a hit) it takes a run-up in a free lane.
//          Never the nitro (it would knock the cars away harmlessly).
// In both modes the continue offer after a wreck is declined (declineContinue).
class AutopilotSystem : public engine::System {
public:
    // Fingers of its touches, apart from the script's (0..99) and its taps (100).
    static constexpr int kGasFinger = 110;
    static constexpr int kBrakeFinger = 111;
    static constexpr int kLeftFinger = 112;
    static constexpr int kRightFinger = 113;
    static constexpr int kNitroFinger = 114;

    explicit AutopilotSystem(AutopilotMode mode) : mode_(mode) {}

    // Before InputState (-1000), so that what it feeds is seen in the same frame.
    int order() const override { return -1100; }
    void beginFrame(engine::Runtime& runtime) override;

    AutopilotMode mode() const { return mode_; }
    void setMode(AutopilotMode mode) { mode_ = mode; }

    SenseSettings sense;

    // Declining the continue offer. The offer is the race's AccidentPreventer; it counts as
    // open while its isOpen() holds (without one: while the car is wrecked and the game frozen,
    // which is what an open offer does). Each offer is declined once, by the first of these
    // that works:
    //   1. declineHandler, when set;
    //   2. a click on the UI object at declineButtonPath, when set;
    //   3. a click on the decline button of the offer's window (its button other than pay and
    //      watch), so that what the scene wired to it runs as for a player's click;
    //   4. the offer's own decline (AccidentPreventer::WatchNo), when the window has no such
    //      button or the click did not close the offer.
    // Should none work the offer runs out on its own after its time limit.
    std::function<bool(engine::Runtime&)> declineHandler;
    std::string declineButtonPath;
    bool declineContinue(engine::Runtime& runtime);
    int declinedOffers() const { return declined_; }

    // This frame's view and choice (diagnostics and tests).
    const LaneViews& lanes() const { return lanes_; }
    int targetLane() const { return targetLane_; }
    float targetX() const { return targetX_; }

private:
    // One control the driver holds: a finger on an on-screen button, or a key.
    struct Press {
        int finger;
        engine::Key key;
        bool held = false;
        bool touch = false;
        glm::vec2 at{0.0f};
    };

    static engine::Button* declineButton(const AccidentPreventer& offer);
    static AccidentPreventer* continueOffer(engine::Runtime& runtime, RaceMaster& race);
    static bool continueOfferOpen(engine::Runtime& runtime, RaceMaster& race);
    void drive(engine::Runtime& runtime, engine::InputState& input);
    // Holds or lets go of a control; a finger goes on `button` when it can be reached there,
    // otherwise the key stands in.
    void hold(engine::Runtime& runtime, engine::InputState& input, Press& press, bool want, UIButton* button);
    void holdAt(engine::InputState& input, Press& press, bool want, bool touch, glm::vec2 at);
    static void release(engine::InputState& input, Press& press);
    void releaseAll(engine::InputState& input);

    AutopilotMode mode_;
    Press gas_{kGasFinger, engine::Key::Up};
    Press brake_{kBrakeFinger, engine::Key::Down};
    Press left_{kLeftFinger, engine::Key::Left};
    Press right_{kRightFinger, engine::Key::Right};
    Press nitro_{kNitroFinger, engine::Key::Space};
    engine::WeakRef<engine::SceneObject> layout_; // the controls layout the fingers are on
    bool tilting_ = false;
    bool offerHandled_ = false;
    int declined_ = 0;
    LaneViews lanes_{};
    int targetLane_ = -1;
    bool swerving_ = false;        // a lane change is under way
    float lateralTopSpeed_ = 0.0f; // the fastest sideways speed seen (units/s)
    float targetX_ = 0.0f;
    float lastX_ = 0.0f;
    bool hasLastX_ = false;
};

// Adds the driver to the runtime (or switches the installed one to `mode`). False, with an
// error logged, for a mode other than "drive" or "crash".
bool installAutopilot(engine::Runtime& runtime, std::string_view mode);

} // namespace velkora
