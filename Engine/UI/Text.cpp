#include "Engine/UI/Text.h"

#include "Engine/Core/Log.h"

#include <string>

namespace engine {

namespace {
// Labels are short: with this much room from the start, changing one while the game runs (a
// score, a distance, a bonus message) does not allocate.
constexpr size_t kReservedTextLength = 48;
} // namespace

Text::Text() : Graphic({0.196f, 0.196f, 0.196f, 1.0f}) {
    text_.reserve(kReservedTextLength);
}

void Text::setText(std::string_view text) {
    if (text != text_) {
        text_.assign(text);
        markup_ = text_.find('<') != std::string::npos;
        ++version_;
    }
}

void Text::setFontSize(int size) {
    if (size < 1) {
        Log::warning("Text '" + name() + "': font size " + std::to_string(size) +
                     " must be at least 1; kept " + std::to_string(fontSize_));
        return;
    }
    fontSize_ = size;
}

} // namespace engine
