/*
 * Checks three small helpers of the input code by themselves: the swipe distance per frame, the
 * swap of button sprites and the tilt taken from the mouse. The swipe tests feed one input, run a
 * frame so that the input state takes it in, and then call updateSwipe; in that order the handler
 * compares the new position with the one from the frame before.
 */
#include "Source/InputControl/SwipeHandler.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Input/InputState.h"
#include "Source/InputControl/ButtonHelper.h"
#include "Source/InputControl/DesktopTilt.h"

#include "Engine/UI/Selectable.h"

#include <gtest/gtest.h>

#include <optional>

namespace velkora {
namespace {

TEST(SwipeHandlerTest, DeltasPerFrameClampedToFiftyPixels) {
    engine::Runtime runtime;
    engine::InputState& input = runtime.system<engine::InputState>();
    SwipeHandler swipe;
    struct Step {
        const char* name;
        std::optional<glm::vec2> finger; // down (or moved) at; nothing: lifted
        float dx, dy;
    };
    // Each axis is clamped by itself: 330 to 430 is 100 and gives 50, while 430 to 300 and 290 to
    // 200 are -130 and -90 and give -50 each. A release forgets the last position, so the next
    // drag starts at 0 wherever it lands.
    const Step steps[] = {
        {"first held frame", glm::vec2{300, 300}, 0, 0},
        {"small move", glm::vec2{330, 290}, 30, -10},
        {"jump right", glm::vec2{430, 290}, 50, 0},
        {"jump up and left", glm::vec2{300, 200}, -50, -50},
        {"held still", glm::vec2{300, 200}, 0, 0},
        {"released", std::nullopt, 0, 0},
        {"a new drag starts from its own point", glm::vec2{900, 600}, 0, 0},
        {"and goes on from there", glm::vec2{880, 640}, -20, 40},
    };
    bool down = false;
    glm::vec2 last{0};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.finger) {
            input.feedTouch(0, *s.finger, down ? engine::TouchPhase::Moved : engine::TouchPhase::Began);
            last = *s.finger;
            down = true;
        } else {
            input.feedTouch(0, last, engine::TouchPhase::Ended);
            down = false;
        }
        runtime.frame(1.0f / 60.0f);
        swipe.updateSwipe();
        EXPECT_FLOAT_EQ(swipe.dx(), s.dx);
        EXPECT_FLOAT_EQ(swipe.dy(), s.dy);
    }
}

TEST(SwipeHandlerTest, TheMouseDragsToo) {
    engine::Runtime runtime;
    engine::InputState& input = runtime.system<engine::InputState>();
    SwipeHandler swipe;
    input.feedPointer({100, 100}, true);
    runtime.frame(1.0f / 60.0f);
    swipe.updateSwipe();
    // The button argument is left out here and the drag goes on. The distances are -10 and 70, the
    // second cut to 50.
    input.feedPointer({90, 170});
    runtime.frame(1.0f / 60.0f);
    swipe.updateSwipe();
    EXPECT_FLOAT_EQ(swipe.dx(), -10);
    EXPECT_FLOAT_EQ(swipe.dy(), 50);
}

TEST(ButtonHelperTest, HoverShowsThePressedSpriteAndNormalClearsIt) {
    engine::Runtime runtime;
    auto* button = runtime.createObject("Button")->addComponent<engine::Selectable>();
    engine::SpriteState sprites;
    sprites.pressed = engine::Sprite{"down", nullptr, {}, {}};
    sprites.disabled = engine::Sprite{"off", nullptr, {}, {}};
    button->setSpriteState(sprites);

    ButtonHelper::ChangeButtonToHoverState(button);
    // The hover state copies the pressed sprite into the highlighted slot; going back to normal
    // empties that slot and leaves pressed and disabled as they were.
    ASSERT_TRUE(button->spriteState().highlighted);
    EXPECT_EQ(button->spriteState().highlighted->name, "down");
    ButtonHelper::ChangeButtonToNormalState(button);
    EXPECT_FALSE(button->spriteState().highlighted);
    EXPECT_EQ(button->spriteState().pressed, sprites.pressed);
    EXPECT_EQ(button->spriteState().disabled, sprites.disabled);
    ButtonHelper::ChangeButtonToHoverState(nullptr); // no button: nothing happens
}

TEST(DesktopTiltTest, PointerAcrossTheWindowIsMinusOneToOneG) {
    // The value is x / width x 2 - 1, held to -1..1: 2000 would give 2.125 and becomes 1. A width
    // of 0 gives 0 instead of a division by zero.
    const std::pair<float, float> cases[] = {{0, -1}, {640, 0}, {1280, 1}, {960, 0.5f}, {-50, -1}, {2000, 1}};
    for (auto [x, g] : cases) {
        EXPECT_FLOAT_EQ(DesktopTilt::accelerationForPointer(x, 1280), g) << x;
    }
    EXPECT_FLOAT_EQ(DesktopTilt::accelerationForPointer(100, 0), 0) << "no window";
}

} // namespace
} // namespace velkora
