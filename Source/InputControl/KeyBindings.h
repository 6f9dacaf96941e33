#pragma once

#include "Engine/Platform/Keys.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {
class InputState;
}

namespace velkora {

enum class KEY_ACTION { STEER_LEFT, STEER_RIGHT, GAS, BRAKE, NITRO, HORN, PAUSE, RECENTRE, COUNT };

// The desktop keys of the race's actions. Each action has one key the player may remap (kept
// in the preference store as the engine's key name, e.g. "keynitro" = "Space") and some have a
// fixed one beside it: the arrows steer and work the pedals and Escape is the back key, since
// the gamepad's d-pad, triggers and Start arrive as those. The gamepad's X / right bumper
// (nitro) and Y / left bumper (horn) count for their actions too.
class KeyBindings {
public:
    static constexpr std::size_t kCount = static_cast<std::size_t>(KEY_ACTION::COUNT);

    KeyBindings();

    engine::Key key(KEY_ACTION action) const { return keys_[index(action)]; }
    static engine::Key defaultKey(KEY_ACTION action);
    // The key that always does the action beside the remappable one, or Key::Unknown.
    static engine::Key fixedKey(KEY_ACTION action);
    // Binds `key` to `action`; an action that had the key takes the action's old key, so no key
    // does two things. Fixed keys and Unknown are refused (false).
    bool bind(KEY_ACTION action, engine::Key key);
    static bool isBindable(engine::Key key);
    void resetToDefaults() { *this = KeyBindings(); }

    // Held or pressed this frame by the bound key, the fixed key or the gamepad.
    bool held(const engine::InputState* input, KEY_ACTION action) const;
    bool pressed(const engine::InputState* input, KEY_ACTION action) const;
    bool released(const engine::InputState* input, KEY_ACTION action) const;

    // Preference key of an action ("keysteerleft", ...), and its shown term.
    static const char* preferenceKey(KEY_ACTION action);
    static const char* term(KEY_ACTION action);

    // Unknown or unbindable stored names, and two actions stored on one key, fall back to the
    // defaults (the whole set, so that no key ends up doing two things).
    static KeyBindings load();
    void save() const;

private:
    static std::size_t index(KEY_ACTION a) { return static_cast<std::size_t>(a); }
    std::array<engine::Key, kCount> keys_{};
};

// The engine's key of a name as keyName() spells it, any case.
std::optional<engine::Key> keyFromName(std::string_view name);

} // namespace velkora
