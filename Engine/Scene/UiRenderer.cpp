/*
 * Converts UI draw items and the advert placeholder into quads and text runs for the renderer.
 * Each item passes a visibility test, then goes out as an image or as a text; marked-up texts go
 * through parsed(), which caches runs per label, and textRuns(), which applies the item's colour
 * and scale. The run buffer and the countdown digits are members reused from call to call, so a
 * returned span lasts only until the next textRuns().
 */
#include "Engine/Scene/UiRenderer.h"

#include "Engine/Render/Font.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

constexpr glm::vec4 kCoverColour{0.04f, 0.04f, 0.06f, 0.97f};
constexpr glm::vec4 kBannerColour{0.13f, 0.13f, 0.16f, 0.95f};
constexpr glm::vec4 kAdvertTextColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kAdvertDimColour{0.7f, 0.72f, 0.78f, 1.0f};

HorizontalAlign horizontalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
        return HorizontalAlign::Left;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return HorizontalAlign::Centre;
    // The anchors not listed above are the right-hand column.
    default:
        return HorizontalAlign::Right;
    }
}

VerticalAlign verticalOf(TextAnchor a) {
    switch (a) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
        return VerticalAlign::Top;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return VerticalAlign::Middle;
    default:
        return VerticalAlign::Bottom;
    }
}

// Leaves the texture null, which makes the quad a plain colour.
UiQuad solid(const UiRect& rect, const glm::vec4& colour) {
    UiQuad quad;
    quad.rect = rect;
    quad.colour = colour;
    return quad;
}

} // namespace

TextOptions UiRenderer::textOptions(const Text& text) {
    TextOptions options;
    options.horizontal = horizontalOf(text.alignment());
    options.vertical = verticalOf(text.alignment());
    options.wrap = text.wrap();
    options.lineSpacing = text.lineSpacing();
    return options;
}

// Returns the label's cached runs, parsing again if the label at this address has died, its
// version has moved on or its characters sit in another buffer. A new entry starts with an empty
// life token, which counts as expired, so it is parsed on first use. The life check also stops a
// new label at a reused address from inheriting old runs.
const std::vector<RichTextRun>& UiRenderer::parsed(const Text& text) {
    Parsed& entry = parsed_[&text];
    const bool same =
        !entry.life.expired() && entry.version == text.textVersion() && entry.data == text.text().data();
    if (!same) {
        RichText::parse(text.text(), entry.runs);
        entry.life = text.lifeToken();
        entry.version = text.textVersion();
        entry.data = text.text().data();
    }
    return entry.runs;
}

void UiRenderer::dropStaleEntries() {
    // Keys may point to destroyed labels here, so only the life token is consulted and the key is
    // never dereferenced.
    std::erase_if(parsed_, [](const auto& e) { return e.second.life.expired(); });
}

// Sizes are multiplied by the placement's scale: font size 20 at scale 1.5 gives 30, and a markup
// size of 10 gives 15.
std::span<const TextRun> UiRenderer::textRuns(const Text& text, const glm::vec4& colour, float scale) {
    runs_.clear();
    const float size = static_cast<float>(text.fontSize()) * scale;
    // Text with rich text off, or without markup, becomes a single run and never enters the cache.
    if (!text.richText() || !text.hasMarkup()) {
        runs_.push_back(TextRun{text.text(), colour, size, text.bold()});
        return runs_;
    }
    for (const RichTextRun& r : parsed(text)) {
        TextRun run{r.text, colour, size, text.bold() || r.bold};
        if (r.colour) {
            run.colour = *r.colour;
            // Multiplying keeps fades working on coloured markup: opaque markup in an item at
            // alpha 0.5 is drawn at 0.5.
            run.colour.a *= colour.a;
        }
        if (r.size) {
            run.size = *r.size * scale;
        }
        runs_.push_back(run);
    }
    return runs_;
}

UiQuad UiRenderer::imageQuad(const UiDrawItem& item) {
    const Image& image = *item.image;
    UiQuad quad;
    quad.rect = image.drawRect(item.screenRect);
    quad.colour = item.colour;
    quad.fillAmount = image.drawnFill();
    if (const Sprite* sprite = image.activeSprite(); sprite && sprite->texture && !sprite->texture->empty()) {
        quad.texture = sprite->texture.get();
        quad.sprite = sprite->rect;
        if (image.type() == ImageType::Sliced) {
            quad.border = sprite->border;
            quad.borderScale = item.placement.scale();
        }
    }
    return quad;
}

void UiRenderer::draw(Renderer& renderer, std::span<const UiDrawItem> items) {
    // Sweeps the cache on every 600th list drawn, about ten seconds at 60 lists a second, so dead
    // labels don't pile up and the scan isn't paid each time.
    if (++drawCalls_ % 600 == 0) {
        dropStaleEntries(); // labels destroyed since
    }
    for (const UiDrawItem& item : items) {
        draw(renderer, item);
    }
}

void UiRenderer::draw(Renderer& renderer, const UiDrawItem& item) {
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(item.colour.a > 0.0f) || !(item.screenRect.width > 0.0f) || !(item.screenRect.height > 0.0f)) {
        return;
    }
    if (item.image) {
        renderer.drawUiQuad(imageQuad(item));
    } else if (item.text && font_ && !item.text->text().empty()) {
        renderer.drawText(*font_, textRuns(*item.text, item.colour, item.placement.scale()), item.screenRect,
                          textOptions(*item.text));
    }
}

// Sizes follow the screen height. At 720 the title is 64.8 tall in a box from 86.4 to 177.12, the
// kind sits directly below it down to 223.2, and the countdown box spans 273.6 to 597.6.
UiRenderer::AdvertLayout UiRenderer::advertLayout(glm::vec2 screen) {
    AdvertLayout l;
    const float w = screen.x, h = screen.y;
    l.cover = UiRect{0.0f, 0.0f, w, h};
    l.titleSize = h * 0.09f;
    l.title = UiRect{0.0f, h * 0.12f, w, l.titleSize * 1.4f};
    l.kindSize = h * 0.04f;
    l.kind = UiRect{0.0f, l.title.bottom(), w, l.kindSize * 1.6f};
    l.countdownSize = h * 0.32f;
    l.countdown = UiRect{0.0f, h * 0.38f, w, h * 0.45f};
    // Keeps the strip between 32 and 120 pixels: height 300 would give 27 and becomes 32, height
    // 1440 would give 129.6 and becomes 120.
    const float bannerHeight = std::clamp(h * 0.09f, 32.0f, 120.0f);
    l.banner = UiRect{0.0f, h - bannerHeight, w, bannerHeight};
    l.bannerTextSize = bannerHeight * 0.42f;
    return l;
}

void UiRenderer::drawAdvert(Renderer& renderer, const AdvertDisplay& display, glm::vec2 screen) {
    if (!display.bannerShown && !display.showing) {
        return;
    }
    const AdvertLayout l = advertLayout(screen);
    TextOptions centred;
    centred.horizontal = HorizontalAlign::Centre;
    centred.vertical = VerticalAlign::Middle;
    if (display.bannerShown) {
        renderer.drawUiQuad(solid(l.banner, kBannerColour));
        if (font_) {
            renderer.drawText(*font_, "ADVERT BANNER", l.banner, l.bannerTextSize, kAdvertDimColour, centred);
        }
    }
    if (!display.showing) {
        return;
    }
    // Drawn after the banner, so the cover lies over it when both are shown.
    renderer.drawUiQuad(solid(l.cover, kCoverColour));
    if (!font_) {
        return;
    }
    // Built as a run because the run carries the bold flag.
    const TextRun title{"ADVERT", kAdvertTextColour, l.titleSize, true};
    renderer.drawText(*font_, std::span<const TextRun>(&title, 1), l.title, centred);
    renderer.drawText(*font_, toString(display.kind), l.kind, l.kindSize, kAdvertDimColour, centred);
    // An int of zero or more has at most ten digits, so it fits the 16-byte buffer with its
    // terminator. The countdown rounds up, so 2.3 seconds left shows 3.
    const int n = std::snprintf(digits_.data(), digits_.size(), "%d", std::max(0, display.countdown()));
    // A negative snprintf result means failure and becomes an empty string rather than a huge
    // length.
    const TextRun countdown{std::string_view(digits_.data(), static_cast<std::size_t>(std::max(0, n))),
                            kAdvertTextColour, l.countdownSize, true};
    renderer.drawText(*font_, std::span<const TextRun>(&countdown, 1), l.countdown, centred);
}

} // namespace engine
