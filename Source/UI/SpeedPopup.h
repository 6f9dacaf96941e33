#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Core/WeakRef.h"

#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {
class Text;
}

namespace velkora {

// The speed tier banner: a word for the shown speed that also sets the race master's
// high-speed score multiplier. The fast tiers flash on real time.
class SpeedPopup : public engine::Component {
public:
    struct Tier {
        const char* term; // "" for none
        glm::vec4 colour;
        float multiplier;
        bool flashes;
    };

    engine::SceneObject* speedtext = nullptr; // with a Text and an authored TweenAnimation

    // The tier of a shown speed: the last whose threshold it exceeds.
    static const Tier& tierFor(float shownSpeed);
    // The colour a tier shows at a real time: a flashing tier blinks against white with a
    // triangle wave of period 0.4 s.
    static glm::vec4 colourAt(const Tier& tier, float realTime);

protected:
    void update() override;

private:
    // The Text of speedtext, kept while it lives and speedtext stays.
    engine::Text* bannerText();

    engine::WeakRef<engine::Text> text_;
    // What the banner shows now: its tier and the localization it was looked up in, and the
    // text's version after it was written, so an unchanged banner is not looked up again.
    const Tier* shownTier_ = nullptr;
    std::uint64_t shownRevision_ = 0;
    std::uint64_t shownTextVersion_ = 0;
};

} // namespace velkora
