#pragma once

#include "Engine/UI/Graphic.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label. The string is kept as written; with richText on, its markup is for the drawing
// side to parse. Font size is in canvas units (drawn size = fontSize × the placement's scale).
class Text : public Graphic {
public:
    Text();
    const Text* asText() const override { return this; }

    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    // The string holds a '<' (markup, when richText() is on): kept with the string so drawing
    // need not search it every frame.
    bool hasMarkup() const { return markup_; }

    int fontSize() const { return fontSize_; }
    void setFontSize(int size); // at least 1; smaller values are logged and refused
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor anchor) { alignment_ = anchor; }
    bool bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }
    bool richText() const { return richText_; }
    void setRichText(bool on) { richText_ = on; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing) { lineSpacing_ = spacing; }

    // Grows with every change of the string, so a drawing cache can tell when to re-parse.
    std::uint64_t textVersion() const { return version_; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool bold_ = false;
    bool richText_ = true;
    bool wrap_ = true;
    float lineSpacing_ = 1.0f;
    std::uint64_t version_ = 0;
    bool markup_ = false;
};

} // namespace engine
