#pragma once

#include "Engine/Core/Component.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {
class Text;
}

namespace velkora {

class CashDiamondPopup;

// The free rewards panel: a free claim every 10 minutes (its countdown on the button), a
// rewarded video through the ad facade, and one visit to each of the game's two social pages.
// Every claim pays into the profile at once, shows the cash/diamond pop-up, plays the purchase
// sound, saves the profile and sends its design event. Times come from engine::Clock.
class FreeRewardsManager : public engine::Component {
public:
    engine::SceneObject* claimdialog = nullptr;
    engine::SceneObject* freeclickBtn = nullptr;
    engine::SceneObject* rewardvideoBtn = nullptr;
    engine::SceneObject* facebookBtn = nullptr;
    engine::SceneObject* twitterBtn = nullptr;
    engine::SceneObject* fbtick = nullptr;
    engine::SceneObject* twittick = nullptr;
    engine::Text* freeclickCash = nullptr;
    engine::Text* freeclickDiamonds = nullptr;
    engine::Text* rewardvideoCash = nullptr;
    engine::Text* rewardvideoDiamonds = nullptr;
    engine::Text* facebookCash = nullptr;
    engine::Text* facebookDiamonds = nullptr;
    engine::Text* twitterCash = nullptr;
    engine::Text* twitterDiamonds = nullptr;
    CashDiamondPopup* cashDiamondPopup = nullptr;
    bool fbclaimed = false;
    bool twitterclaimed = false;
    engine::Text* freeclicktimer = nullptr;     // time left
    engine::Text* freeclickclaimtext = nullptr; // the "claim" caption
    bool tryingToClaimVideo = false;            // a video was asked for by this panel

    // The last free claim, seconds as engine::Clock counts them; shared by every panel.
    static inline std::int64_t lastclick = 0;
    std::chrono::seconds timelimit{600};

    void ClaimFreeClick();
    void ClaimVideo();
    void ClaimFacebook();
    void ClaimTwitter();
    void ShowClaimDialog();

    // Seconds until the free claim is available again (0 or less: available).
    std::int64_t remainingSeconds() const;
    // "HH:MM:SS" of a positive time left (whole hours, so a clock set back shows them all).
    static std::string formatRemaining(std::int64_t seconds);

protected:
    void start() override;
    void update() override;

private:
    void claimSocial(bool& claimed, const char* key, engine::SceneObject* button, engine::SceneObject* tick,
                     const std::string& address, int cash, int diamonds, const char* event);
    void pay(int cash, int diamonds);
};

} // namespace velkora
