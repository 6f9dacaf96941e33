#pragma once

#include "Engine/Core/Component.h"

#include <string>
#include <string_view>

namespace engine {

class Runtime;
class Text;

// A short notice at the bottom of the screen over everything (a notification that came due, a
// copied invitation). One board per runtime, made on first use and kept across scene loads; a
// new notice replaces the one showing. Counts real time, so a paused game still clears it.
class ScreenNotice : public Component {
public:
    static constexpr float kDefaultSeconds = 3.0f;

    // Shows `text` for `seconds` of real time (logged as well).
    static void show(Runtime& runtime, std::string_view text, float seconds = kDefaultSeconds);
    // The board of `runtime`, if one was made.
    static ScreenNotice* find(Runtime& runtime);

    bool showing() const;
    const std::string& text() const { return text_; }

protected:
    void update() override;

private:
    static ScreenNotice* make(Runtime& runtime);

    SceneObject* panel_ = nullptr;
    Text* label_ = nullptr;
    std::string text_;
    float secondsLeft_ = 0.0f;
};

} // namespace engine
