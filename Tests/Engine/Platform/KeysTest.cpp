/*
 * Pins down the translation from GLFW key and mouse button codes to the engine's own enums, and
 * the names given to keys. Several GLFW codes may lead to one engine key, and codes without a
 * counterpart give Key::Unknown or MouseButton::Other.
 */
#include "Engine/Platform/Keys.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace engine {
namespace {

TEST(KeysTest, MapsTheGameKeysFromGlfwCodes) {
    struct Case {
        int glfw;
        Key key;
    };
    // Keypad Enter and keypad 5 fold into the same keys as their main-keyboard twins. F12 and F13
    // mark the edge of the mapped function keys: the first has a key, the second gives Unknown.
    const Case cases[] = {
        {GLFW_KEY_LEFT, Key::Left},
        {GLFW_KEY_RIGHT, Key::Right},
        {GLFW_KEY_UP, Key::Up},
        {GLFW_KEY_DOWN, Key::Down},
        {GLFW_KEY_W, Key::W},
        {GLFW_KEY_A, Key::A},
        {GLFW_KEY_S, Key::S},
        {GLFW_KEY_D, Key::D},
        {GLFW_KEY_SPACE, Key::Space},
        {GLFW_KEY_H, Key::H},
        {GLFW_KEY_ESCAPE, Key::Escape},
        {GLFW_KEY_P, Key::P},
        {GLFW_KEY_F1, Key::F1},
        {GLFW_KEY_F11, Key::F11},
        {GLFW_KEY_ENTER, Key::Enter},
        {GLFW_KEY_KP_ENTER, Key::Enter},
        {GLFW_KEY_0, Key::Digit0},
        {GLFW_KEY_9, Key::Digit9},
        {GLFW_KEY_KP_5, Key::Digit5},
        {GLFW_KEY_Z, Key::Z},
        {GLFW_KEY_HOME, Key::Home},
        {GLFW_KEY_F12, Key::F12},
        {GLFW_KEY_UNKNOWN, Key::Unknown},
        {GLFW_KEY_PRINT_SCREEN, Key::Unknown},
        {GLFW_KEY_F13, Key::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyFromGlfw(c.glfw), c.key) << "GLFW key " << c.glfw;
    }
}

TEST(KeysTest, EveryKeyHasItsOwnName) {
    std::set<std::string> names;
    // Walking by value relies on the keys running from 0 up to Count without gaps. The set drops
    // repeats, so two keys sharing a name leave it smaller than Count.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        names.insert(keyName(static_cast<Key>(k)));
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Key::Count));
    EXPECT_STREQ(keyName(Key::F11), "F11");
    EXPECT_STREQ(keyName(Key::Digit3), "Digit3");
    // Count is a bound rather than a key, so its name falls back to "Unknown".
    EXPECT_STREQ(keyName(Key::Count), "Unknown");
}

TEST(KeysTest, MapsMouseButtons) {
    EXPECT_EQ(mouseButtonFromGlfw(GLFW_MOUSE_BUTTON_LEFT), MouseButton::Left);
    EXPECT_EQ(mouseButtonFromGlfw(GLFW_MOUSE_BUTTON_RIGHT), MouseButton::Right);
    EXPECT_EQ(mouseButtonFromGlfw(GLFW_MOUSE_BUTTON_MIDDLE), MouseButton::Middle);
    EXPECT_EQ(mouseButtonFromGlfw(GLFW_MOUSE_BUTTON_5), MouseButton::Other);
}

} // namespace
} // namespace engine
