#pragma once

#include "Engine/Render/TextLayout.h"
#include "Engine/Render/UiTypes.h"
#include "Engine/Services/Ads/AdvertService.h"
#include "Engine/Text/RichText.h"
#include "Engine/UI/UiSystem.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

class Font;
class Renderer;
class Text;

// Draws the UI toolkit's draw list and the test advert network's placeholder with the
// renderer's UI pass. The UI's screen is the framebuffer (both are pixels, origin top-left).
//   - an image: its active sprite (or a plain rect) over Image::drawRect in the item's colour,
//     9-slice borders for sliced images (times the placement's scale), radial fill for filled ones;
//   - a text: laid out in the item's screen rect at fontSize x the placement's scale, its markup
//     parsed when richText() is on (markup sizes scale the same way; markup colours keep the
//     item's alpha), aligned by its anchor, wrapped when wrap() is on.
// Texts are skipped without a font. Buffers are kept between frames, and a label's parsed
// markup is kept until its string changes (Text::textVersion), so unchanged labels cost no
// parsing and no allocation.
class UiRenderer {
public:
    explicit UiRenderer(const Font* font) : font_(font) {}

    void draw(Renderer& renderer, std::span<const UiDrawItem> items);
    void draw(Renderer& renderer, const UiDrawItem& item);
    // The banner strip along the bottom edge, then (while an advert is on screen) a dark cover
    // over everything with "ADVERT", the advert's kind and its countdown.
    void drawAdvert(Renderer& renderer, const AdvertDisplay& display, glm::vec2 screen);

    // What draw() hands the renderer for a text (valid until the next call).
    std::span<const TextRun> textRuns(const Text& text, const glm::vec4& colour, float scale);
    static TextOptions textOptions(const Text& text);
    static UiQuad imageQuad(const UiDrawItem& item);

    // Where the advert placeholder puts its parts on a screen of that size.
    struct AdvertLayout {
        UiRect cover;
        UiRect title;
        UiRect kind;
        UiRect countdown;
        UiRect banner;
        float titleSize = 0.0f;
        float kindSize = 0.0f;
        float countdownSize = 0.0f;
        float bannerTextSize = 0.0f;
    };
    static AdvertLayout advertLayout(glm::vec2 screen);

private:
    struct Parsed {
        std::weak_ptr<const int> life; // the label's; expired: the entry is stale
        std::uint64_t version = 0;
        const char* data = nullptr; // where the parsed string lived
        std::vector<RichTextRun> runs;
    };
    const std::vector<RichTextRun>& parsed(const Text& text);
    void dropStaleEntries();

    const Font* font_;
    std::unordered_map<const Text*, Parsed> parsed_;
    std::uint64_t drawCalls_ = 0;
    std::vector<TextRun> runs_;
    std::array<char, 16> digits_{};
};

} // namespace engine
