/*
 * Guards an image's fill and override settings and fits a sprite's aspect into a given rect.
 */
#include "Engine/UI/Image.h"

#include "Engine/Core/Runtime.h"
#include "Engine/UI/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::setOverrideSprite(std::optional<Sprite> sprite) {
    override_ = std::move(sprite);
    if (UiSystem* ui = uiSystem()) {
        ui->noteLookChanged(); // a sprite-swap Selectable compares the override
    }
}

void Image::setFillAmount(float amount) {
    // NaN would pass through the clamp, so it is dropped and the old amount stays.
    if (!std::isnan(amount)) {
        fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    }
}

UiRect Image::drawRect(const UiRect& screenRect) const {
    const Sprite* s = activeSprite();
    if (!preserveAspect_ || !s) {
        return screenRect;
    }
    const glm::vec2 size = s->size();
    // Written as negated comparisons so that NaN sizes are refused along with zero and negative
    // ones, before either is divided by.
    if (!(size.x > 0.0f && size.y > 0.0f) || !(screenRect.width > 0.0f && screenRect.height > 0.0f)) {
        return screenRect;
    }
    const float aspect = size.x / size.y;
    UiRect r = screenRect;
    // A rect wider than the sprite's aspect keeps its height: a square sprite in 200 x 100 becomes
    // 100 x 100, and a pivot of 0.5 moves it 50 to the right.
    if (screenRect.width / screenRect.height > aspect) {
        r.width = screenRect.height * aspect;
    } else {
        r.height = screenRect.width / aspect;
    }
    const RectTransform* rt = rectTransform();
    const glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
    r.x = screenRect.x + (screenRect.width - r.width) * pivot.x;
    r.y = screenRect.y + (screenRect.height - r.height) * pivot.y;
    return r;
}

} // namespace engine
