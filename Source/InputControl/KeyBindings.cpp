/*
 * Maps each race action to the keys and pad buttons that trigger it. A constant table holds one
 * row per action with its stored name, term, default key, fixed key and pad buttons, while keys_
 * holds the one key per action that can change. The held, pressed and released queries combine
 * both for the input state they are given. bind() and load() keep the changeable keys distinct
 * from one another and from the fixed ones, so a key never triggers two actions.
 */
#include "Source/InputControl/KeyBindings.h"

#include "Engine/Input/InputState.h"
#include "Engine/Services/Services.h"

#include <algorithm>
#include <cctype>

namespace velkora {

using engine::GamepadButton;
using engine::Key;

namespace {

// pad1 and pad2 count only when hasPad is true; an empty {} is still some button value, so the
// flag has to be tested first. A fixedKey of Key::Unknown means the action has none.
struct ActionInfo {
    const char* preferenceKey;
    const char* term;
    Key defaultKey;
    Key fixedKey;
    GamepadButton pad1, pad2;
    bool hasPad;
};

// Rows must stay in KEY_ACTION order, because info() uses the enum value as the index. A swapped
// row would compile and quietly give two actions each other's keys.
constexpr ActionInfo kActions[KeyBindings::kCount] = {
    {"keysteerleft", "GAME/KEY_STEER_LEFT", Key::A, Key::Left, {}, {}, false},
    {"keysteerright", "GAME/KEY_STEER_RIGHT", Key::D, Key::Right, {}, {}, false},
    {"keygas", "GAME/KEY_GAS", Key::W, Key::Up, {}, {}, false},
    {"keybrake", "GAME/KEY_BRAKE", Key::S, Key::Down, {}, {}, false},
    {"keynitro", "GAME/KEY_NITRO", Key::Space, Key::Unknown, GamepadButton::X, GamepadButton::RightBumper,
     true},
    {"keyhorn", "GAME/KEY_HORN", Key::H, Key::Unknown, GamepadButton::Y, GamepadButton::LeftBumper, true},
    {"keypause", "GAME/KEY_PAUSE", Key::P, Key::Escape, {}, {}, false},
    {"keyrecentre", "GAME/KEY_RECENTRE", Key::R, Key::Unknown, {}, {}, false},
};

const ActionInfo& info(KEY_ACTION a) {
    return kActions[static_cast<std::size_t>(a)];
}

// Sizes are compared first so that std::equal can't read past the end of b. The casts matter
// because std::tolower is undefined for negative char values.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// The scan starts after Key::Unknown and stops before Key::Count, so neither can be returned, and
// an unmatched name gives nullopt.
std::optional<Key> keyFromName(std::string_view name) {
    for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::Count); ++k) {
        if (equalsIgnoreCase(name, engine::keyName(static_cast<Key>(k)))) {
            return static_cast<Key>(k);
        }
    }
    return std::nullopt;
}

KeyBindings::KeyBindings() {
    for (std::size_t i = 0; i < kCount; ++i) {
        keys_[i] = kActions[i].defaultKey;
    }
}

Key KeyBindings::defaultKey(KEY_ACTION action) {
    return info(action).defaultKey;
}
Key KeyBindings::fixedKey(KEY_ACTION action) {
    return info(action).fixedKey;
}
const char* KeyBindings::preferenceKey(KEY_ACTION action) {
    return info(action).preferenceKey;
}
const char* KeyBindings::term(KEY_ACTION action) {
    return info(action).term;
}

bool KeyBindings::isBindable(Key key) {
    if (key == Key::Unknown || key == Key::Count || key == Key::F11) {
        return false; // F11 is the window's fullscreen switch
    }
    // Rows without a fixed key hold Key::Unknown, which was already refused above, so this only
    // rejects real fixed keys such as the arrows and Escape.
    return std::none_of(std::begin(kActions), std::end(kActions),
                        [key](const ActionInfo& a) { return a.fixedKey == key; });
}

bool KeyBindings::bind(KEY_ACTION action, Key key) {
    if (!isBindable(key)) {
        return false;
    }
    // Swaps rather than overwrites. From the defaults, binding GAS to Space finds Space on NITRO,
    // gives NITRO the old W, then sets GAS to Space. Binding an action to the key it already has
    // changes nothing.
    const Key old = keys_[index(action)];
    for (Key& k : keys_) {
        if (k == key) {
            k = old;
        }
    }
    keys_[index(action)] = key;
    return true;
}

bool KeyBindings::held(const engine::InputState* input, KEY_ACTION action) const {
    if (!input) {
        return false;
    }
    const ActionInfo& a = info(action);
    // The Unknown test keeps an action without a fixed key from asking the input state about a key
    // that doesn't exist.
    if (input->key(keys_[index(action)]) || (a.fixedKey != Key::Unknown && input->key(a.fixedKey))) {
        return true;
    }
    return a.hasPad && (input->gamepad().pressed(a.pad1) || input->gamepad().pressed(a.pad2));
}

bool KeyBindings::pressed(const engine::InputState* input, KEY_ACTION action) const {
    if (!input) {
        return false;
    }
    const ActionInfo& a = info(action);
    if (input->keyDown(keys_[index(action)]) || (a.fixedKey != Key::Unknown && input->keyDown(a.fixedKey))) {
        return true;
    }
    return a.hasPad && (input->gamepadButtonDown(a.pad1) || input->gamepadButtonDown(a.pad2));
}

bool KeyBindings::released(const engine::InputState* input, KEY_ACTION action) const {
    if (!input) {
        return false;
    }
    const ActionInfo& a = info(action);
    return input->keyUp(keys_[index(action)]) || (a.fixedKey != Key::Unknown && input->keyUp(a.fixedKey));
}

KeyBindings KeyBindings::load() {
    KeyBindings loaded;
    if (!engine::Services::isOpen()) {
        return loaded; // a scene built without a data folder (tests, tools) plays on the defaults
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        const std::string stored = engine::Preferences::getString(kActions[i].preferenceKey);
        // An empty value keeps the default already placed by the constructor, so a partly stored
        // set is still usable.
        if (stored.empty()) {
            continue;
        }
        const std::optional<Key> key = keyFromName(stored);
        if (!key || !isBindable(*key)) {
            return KeyBindings();
        }
        loaded.keys_[i] = *key;
    }
    // Compares every pair after loading, since a stored key can also collide with a default that
    // was kept. With only "keygas" stored as "D", GAS and STEER_RIGHT would share D, so the whole
    // set returns to the defaults.
    for (std::size_t i = 0; i < kCount; ++i) {
        for (std::size_t j = i + 1; j < kCount; ++j) {
            if (loaded.keys_[i] == loaded.keys_[j]) {
                return KeyBindings();
            }
        }
    }
    return loaded;
}

void KeyBindings::save() const {
    if (!engine::Services::isOpen()) {
        return;
    }
    for (std::size_t i = 0; i < kCount; ++i) {
        // Writes all actions, defaults included, under the engine's key names, which keyFromName()
        // turns back into keys on load.
        engine::Preferences::setString(kActions[i].preferenceKey, engine::keyName(keys_[i]));
    }
}

} // namespace velkora
